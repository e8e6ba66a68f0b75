// The two kinds of bitmap font the program reads, built from one-bit glyphs of the
// characters of one code page (Windows-1252 unless told). Palette index 0 is the background, index
// 1 the ink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/codepage.h"
#include "skintool/formats/bmp_writer.h"
#include "skintool/formats/glyph_renderer.h"
#include "skintool/formats/rcs_file.h"

namespace skintool {

inline constexpr std::uint8_t kFontBackgroundIndex = 0;
inline constexpr std::uint8_t kFontInkIndex = 1;

// The glyph of every printable code; codes that do not print have an empty glyph.
struct CodePageGlyphs {
    std::array<Glyph, 256> glyphs;
    std::array<bool, 256> printable{};
};

// Renders every printable code of the code page; returns the codes whose character the face
// lacks (each left with an empty glyph, so it draws as nothing).
std::vector<std::uint8_t> RenderCodePage(const GlyphRenderer& renderer, CodePageGlyphs& out,
                                         UINT codePage = device::kWesternCodePage);

// Fixed font: 16 cells of cellWidth x cellHeight per row, code c in row c / 16 and column
// c % 16. The baseline sits as low as the deepest descender allows. clippedPixels counts
// ink that did not fit its cell.
Picture8 BuildFixedFont(const CodePageGlyphs& glyphs, int cellWidth, int cellHeight,
                        int& clippedPixels);

// Floating font: each printable glyph in a box of its advance (widened to hold all of its
// ink) and the common line height, packed in rows of the picture width. boxes[c] is the
// box of code c; codes that do not print share the box of the space. Box 0 is not written
// to the metrics file.
struct FloatingFont {
    Picture8 picture;
    GlyphBoxes boxes{};
    int lineHeight = 0;
};
FloatingFont BuildFloatingFont(const CodePageGlyphs& glyphs, int pictureWidth);

}  // namespace skintool
