// The checks of one opened INI file, each adding its findings: its lines as the reader took
// them (ini_lines.cpp), the sections and keys that nothing reads (ini_unread.cpp), and the
// values that do not read as the numbers they look like (ini_numbers.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "skintool/check/context.h"

namespace skintool {

// Lines the reader ignored or cut, and repeated keys.
void CheckIniLines(CheckContext& context, const IniDocument& document);
// Sections nothing reads; with keys also the keys of the sections read that nothing reads.
void CheckUnreadNames(CheckContext& context, const IniDocument& document, bool keys);
// Numbers, colours and lists of numbers as the program reads them.
void CheckIniNumbers(CheckContext& context, const IniDocument& document);

// Keys whose value is a colour 0xRRGGBB (a font's backgroundColor is a palette index).
bool IsColourKey(const std::string& key);
// A colour as 0xRRGGBB, or eight digits when it needs them.
std::string ColourText(std::uint32_t colour);

}  // namespace skintool
