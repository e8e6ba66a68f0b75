// The code pages a language's texts may be written in (device/codepage.h): converting a
// translator's UTF-8 to one of them, and choosing the one a whole text needs, with what cannot
// be shown named line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/types.h"

namespace skintool {

// The Unicode code point of a byte of the code page; 0 for a byte it leaves undefined.
char32_t CodePageToUnicode(UINT codePage, std::uint8_t byte);

// 0x20 to 0x7E and the defined bytes from 0x80 up: the characters a font draws.
bool IsPrintableInCodePage(UINT codePage, std::uint8_t byte);

// Converts UTF-8 text to the code page; false when the text is not valid UTF-8 or holds a
// character the code page does not have.
bool Utf8ToCodePage(UINT codePage, std::string_view utf8, std::string& out);

// What the program shows for bytes of the code page, in UTF-8.
std::string CodePageToUtf8(UINT codePage, std::string_view bytes);

// "Windows-1251 (Cyrillic)"; "1251" alone with brief.
std::string CodePageName(UINT codePage);
// "Windows-1252 (Western), 1250 (Central European), ..." for messages.
std::string SupportedCodePagesText();

// One line of a translator's text; line 0 is the language's name.
struct TextLine {
    std::size_t number = 0;
    std::string utf8;
};

struct ScriptFinding {
    std::size_t line = 0;    // 0: the name
    std::size_t column = 0;  // in characters, from 1
    std::string message;
};

// The code page of a text: forced when it is not 0 (every character must be in it), else the
// first of device::kCodePages that holds every character of every line. 0 when there is none,
// with a finding for every line that cannot be shown: a right-to-left script, a character no
// supported code page holds, a character not in the forced code page, or the first line of
// each of two scripts that no one code page holds together.
UINT ChooseCodePage(const std::vector<TextLine>& lines, UINT forced,
                    std::vector<ScriptFinding>& findings);

}  // namespace skintool
