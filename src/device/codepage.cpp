// CP_ACP is Windows-1252: bytes 0x00-0x7F and 0xA0-0xFF are the Unicode characters of the
// same value; 0x80-0x9F follow the table below, the five undefined bytes mapping to the C1
// controls of their own value, so that every byte converts both ways.
#include <array>
#include <cstring>
#include <string>

#include "device/system.h"

namespace {

constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char16_t ByteToChar(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// -1 when the character has no byte in the code page.
int CharToByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<int>(0x80 + i);
        }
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
    if (codePage != CP_ACP || text == nullptr || size < 0) {
        return 0;
    }
    if (length < 0) {
        length = static_cast<int>(std::char_traits<char16_t>::length(text)) + 1;
    }
    const char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = FALSE;
    }
    int written = 0;
    for (int i = 0; i < length; ++i) {
        int byte = CharToByte(text[i]);
        if (byte < 0) {
            // A surrogate pair is one character and gets one replacement.
            if (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
                ++i;
            }
            byte = static_cast<unsigned char>(fallback);
            if (usedDefaultChar != nullptr) {
                *usedDefaultChar = TRUE;
            }
        }
        if (size != 0) {
            if (written >= size) {
                return 0;
            }
            buffer[written] = static_cast<char>(byte);
        }
        ++written;
    }
    return written;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR buffer, int size) {
    if (codePage != CP_ACP || text == nullptr || size < 0) {
        return 0;
    }
    if (length < 0) {
        length = static_cast<int>(std::strlen(text)) + 1;
    }
    if (size == 0) {
        return length;
    }
    if (length > size) {
        return 0;
    }
    for (int i = 0; i < length; ++i) {
        buffer[i] = ByteToChar(static_cast<unsigned char>(text[i]));
    }
    return length;
}
