// The text files that tie the bitmaps to the form: "resources.ini" and
// "OraculixMainForm.ini", written from the same layout the art is painted from.
#pragma once

#include <cstdint>
#include <string>

#include "common/layout.h"

namespace tools {

// 0x followed by six uppercase hexadecimal digits, the form the INI reader expects.
std::string HexColour(std::uint32_t colour);

std::string ResourcesIni(const SkinLayout& layout);
std::string MainFormIni(const SkinLayout& layout);

}  // namespace tools
