/*
 * Converts between Windows-1252 bytes and Unicode, and whole UTF-8 strings to that code page. Text
 * is decoded one code point at a time, and each must map to a single byte or the conversion fails.
 * One table for 0x80 to 0x9F serves both directions, with 0 marking unassigned bytes.
 */
#include "common/cp1252.h"

namespace tools {
namespace {

// 0x80 to 0x9F; the rest of the upper half is ISO 8859-1.
constexpr char32_t kUpperControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

bool UnicodeToCp1252(char32_t code, std::uint8_t& byte) {
    // These ranges have equal values in both encodings. Code points 0x80 to 0x9F are left to the
    // table search, which has no entry for them, so they are refused.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<std::uint8_t>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        // The index gives the byte: U+2019 stands at 18, so it becomes 0x92.
        if (kUpperControls[i] != 0 && kUpperControls[i] == code) {
            byte = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Reads one UTF-8 sequence at text[at]; advances at. False for a malformed sequence.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& code) {
    // The caller must ensure at is inside the text. at moves on even when the sequence proves
    // malformed.
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    int continuation = 0;
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        continuation = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        continuation = 2;
    } else {
        return false;  // four-byte sequences lie far outside the code page
    }
    for (int i = 0; i < continuation; ++i) {
        // Stops at the end of the text and at a byte that is not of the form 10xxxxxx.
        if (at >= text.size() || (static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80) {
            return false;
        }
        // Each continuation byte adds six bits. E2 82 AC starts with 2, grows to 0x82 and ends as
        // 0x20AC, the euro sign.
        code = code << 6 | (static_cast<std::uint8_t>(text[at++]) & 0x3F);
    }
    return true;
}

}  // namespace

// Gives 0 for the unassigned bytes, such as 0x81, which IsPrintableCp1252 relies on.
char32_t Cp1252ToUnicode(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kUpperControls[byte - 0x80];
    }
    return byte;
}

bool IsPrintableCp1252(std::uint8_t byte) {
    if (byte < 0x20 || byte == 0x7F) {
        return false;
    }
    return Cp1252ToUnicode(byte) != 0;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t code = 0;
        std::uint8_t byte = 0;
        // Decoding must come first because it fills code. On failure out keeps the characters
        // converted so far; an empty input succeeds with an empty out.
        if (!DecodeUtf8(utf8, at, code) || !UnicodeToCp1252(code, byte)) {
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

}  // namespace tools
