// Windows-1252 is one of the code pages of codepage.h; these are its names for the callers
// that read and write only the skin files' own code page.
#include "skintool/formats/cp1252.h"

#include "device/codepage.h"
#include "skintool/formats/codepage.h"

namespace skintool {

char32_t Cp1252ToUnicode(std::uint8_t byte) {
    return CodePageToUnicode(device::kWesternCodePage, byte);
}

bool IsPrintableCp1252(std::uint8_t byte) {
    return IsPrintableInCodePage(device::kWesternCodePage, byte);
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    return Utf8ToCodePage(device::kWesternCodePage, utf8, out);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    return CodePageToUtf8(device::kWesternCodePage, bytes);
}

}  // namespace skintool
