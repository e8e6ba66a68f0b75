// Windows-1252, the code page of the skin files' texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace skintool {

// The Unicode code point of a byte; 0 for the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t Cp1252ToUnicode(std::uint8_t byte);

// 0x20 to 0x7E and 0x80 to 0xFF without the undefined bytes: the characters a font draws.
bool IsPrintableCp1252(std::uint8_t byte);

// Converts UTF-8 text to Windows-1252; false when the text is not valid UTF-8 or holds a
// character the code page does not have.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// What the program shows for bytes: each byte as its Windows-1252 character, in UTF-8 (an
// undefined byte as the C1 control character of its value).
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace skintool
