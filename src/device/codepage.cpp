// Every code page is a table of its upper half (codepage_tables.h); the lower half is ASCII.
#include "device/codepage.h"

#include <cstring>
#include <string>

#include "device/codepage_tables.h"
#include "device/system.h"

namespace {

// Resolves the number through SupportedCodePage first, so CP_ACP gets a table too. Null means the
// code page is unsupported, and each caller tests for it before using the table.
const std::array<char16_t, 128>* HighHalf(UINT codePage) {
    switch (device::SupportedCodePage(codePage)) {
        case 1250:
            return &device::codepages::kHigh1250;
        case 1251:
            return &device::codepages::kHigh1251;
        case 1252:
            return &device::codepages::kHigh1252;
        case 1253:
            return &device::codepages::kHigh1253;
        case 1254:
            return &device::codepages::kHigh1254;
        case 1257:
            return &device::codepages::kHigh1257;
        default:
            return nullptr;
    }
}

// A zero in the table marks an undefined byte, which becomes the character of its own value: with
// a zero at index 1, byte 0x81 gives U+0081. CharToByte reverses this, so such bytes survive a
// round trip.
char16_t ByteToChar(const std::array<char16_t, 128>& high, unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    const char16_t c = high[byte - 0x80];
    return c != 0 ? c : byte;
}

// -1 when the character has no byte in the code page.
int CharToByte(const std::array<char16_t, 128>& high, char16_t c) {
    if (c < 0x80) {
        return c;
    }
    // The table is searched before the undefined bytes are considered, so a character the table
    // holds gets the byte of its first entry there.
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    // An undefined byte stands for the character of its own value.
    if (c <= 0xFF && high[c - 0x80] == 0) {
        return c;
    }
    return -1;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR buffer, int size,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
    const std::array<char16_t, 128>* high = HighHalf(codePage);
    if (high == nullptr || text == nullptr || size < 0) {
        return 0;
    }
    // A negative length means the text ends in a zero, which is converted and counted as well:
    // "abc" gives 4.
    if (length < 0) {
        length = static_cast<int>(std::char_traits<char16_t>::length(text)) + 1;
    }
    const char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = FALSE;
    }
    int written = 0;
    for (int i = 0; i < length; ++i) {
        int byte = CharToByte(*high, text[i]);
        if (byte < 0) {
            // A surrogate pair is one character and gets one replacement.
            if (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
                // Steps over the low half here, and the loop's own increment then moves past the
                // pair. A surrogate without its partner still gets one replacement of its own.
                ++i;
            }
            byte = static_cast<unsigned char>(fallback);
            if (usedDefaultChar != nullptr) {
                *usedDefaultChar = TRUE;
            }
        }
        // With size 0 nothing is stored, but the loop still runs in full, because a surrogate pair
        // makes the result shorter than the text.
        if (size != 0) {
            if (written >= size) {
                // The buffer already holds the first size bytes when this fails.
                return 0;
            }
            buffer[written] = static_cast<char>(byte);
        }
        ++written;
    }
    return written;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR buffer, int size) {
    const std::array<char16_t, 128>* high = HighHalf(codePage);
    if (high == nullptr || text == nullptr || size < 0) {
        return 0;
    }
    if (length < 0) {
        length = static_cast<int>(std::strlen(text)) + 1;
    }
    // Each byte becomes exactly one character, so the length is known without converting.
    if (size == 0) {
        return length;
    }
    if (length > size) {
        return 0;
    }
    for (int i = 0; i < length; ++i) {
        buffer[i] = ByteToChar(*high, static_cast<unsigned char>(text[i]));
    }
    return length;
}

namespace device {

UINT SupportedCodePage(UINT codePage) {
    if (codePage == CP_ACP) {
        return kWesternCodePage;
    }
    for (UINT known : kCodePages) {
        if (known == codePage) {
            return known;
        }
    }
    return 0;
}

// Returns 0 for an unsupported code page, but also for byte 0. An undefined byte comes back as its
// own value, so only IsDefinedInCodePage tells it apart.
char16_t CodePageCharacter(UINT codePage, std::uint8_t byte) {
    const std::array<char16_t, 128>* high = HighHalf(codePage);
    return high == nullptr ? 0 : ByteToChar(*high, byte);
}

bool IsDefinedInCodePage(UINT codePage, std::uint8_t byte) {
    const std::array<char16_t, 128>* high = HighHalf(codePage);
    return high != nullptr && (byte < 0x80 || (*high)[byte - 0x80] != 0);
}

}  // namespace device
