// The generators convert with the device's own code page, so the texts they write read back
// exactly as the program reads them.
#include "skintool/formats/cp1252.h"

#include "device/host/text.h"
#include "device/system.h"

namespace skintool {
namespace {

bool IsUndefined(std::uint8_t byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace

char32_t Cp1252ToUnicode(std::uint8_t byte) {
    if (IsUndefined(byte)) {
        return 0;
    }
    const char narrow = static_cast<char>(byte);
    char16_t wide = 0;
    MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1);
    return wide;
}

bool IsPrintableCp1252(std::uint8_t byte) {
    return byte >= 0x20 && byte != 0x7F && !IsUndefined(byte);
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    if (wide.empty()) {
        return utf8.empty();
    }
    out.resize(wide.size());
    BOOL replaced = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            static_cast<int>(out.size()), nullptr, &replaced);
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    for (char c : out) {
        if (IsUndefined(static_cast<std::uint8_t>(c))) {
            return false;
        }
    }
    return length == static_cast<int>(wide.size()) && !replaced;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::u16string wide(bytes.size(), u'\0');
    if (!bytes.empty()) {
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                            static_cast<int>(wide.size()));
    }
    return device::Utf16ToUtf8(wide);
}

}  // namespace skintool
