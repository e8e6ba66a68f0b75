// A tiny built-in face for the labels of the reveal sheet: digits, "m", "s" and the space,
// 3 x 5 pixels drawn at twice that size in light grey.
#pragma once

#include <string>

#include "skintool/formats/png_file.h"

namespace skintool {

// Draws text with its top-left corner at (left, top); characters it lacks are left out.
// Pixels outside the image are not drawn.
void DrawLabel(RgbImage& image, const std::string& text, int left, int top);

}  // namespace skintool
