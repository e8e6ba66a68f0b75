/*
 * Turns the characters of a code page into one-bit glyphs and lays them out as a font picture.
 * RenderCodePage fills the table of 256 glyphs, which either builder then reads without changing
 * it. Both builders measure ascent or descent over the whole table first, so that all glyphs share
 * one baseline, and both draw through PutInk, which keeps ink inside the box it is given. The
 * fixed layout follows from the code alone, while the floating one has to place every box before
 * it can draw.
 */
#include "skintool/formats/bitmap_fonts.h"

#include <algorithm>
#include <cstdio>

#include "skintool/formats/codepage.h"

namespace skintool {
namespace {

// Only palette entries 0 and 1 get a colour here; the other 254 stay black, and no pixel drawn in
// this file uses them.
Picture8 MakeFontPicture(int width, int height) {
    Picture8 picture = MakePicture8(width, height, kFontBackgroundIndex);
    picture.palette[kFontBackgroundIndex] = Rgb8{16, 14, 40};
    picture.palette[kFontInkIndex] = Rgb8{255, 255, 255};
    return picture;
}

// Copies the glyph's ink with its top-left ink pixel at (x, y), inside the box only;
// returns the ink pixels left out.
int PutInk(Picture8& picture, const Glyph& glyph, int x, int y, const GlyphBox& box) {
    int clipped = 0;
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (!glyph.Ink(column, row)) {
                continue;
            }
            const int px = x + column;
            const int py = y + row;
            // The box's right and bottom edges belong to it, hence > and not >=. The test also
            // guards the write below, since At does not check its coordinates.
            if (px < box.left || px > box.right || py < box.top || py > box.bottom) {
                ++clipped;
                continue;
            }
            picture.At(px, py) = kFontInkIndex;
        }
    }
    return clipped;
}

// Starts from 0, so a font in which nothing reaches below the baseline gives 0 and not a negative
// depth. Glyphs without ink have no say.
int DeepestDescent(const CodePageGlyphs& glyphs) {
    int deepest = 0;
    for (int code = 0; code < 256; ++code) {
        if (glyphs.printable[code] && glyphs.glyphs[code].height > 0) {
            deepest = std::max(deepest, glyphs.glyphs[code].Descent());
        }
    }
    return deepest;
}

int HighestAscent(const CodePageGlyphs& glyphs) {
    int highest = 0;
    for (int code = 0; code < 256; ++code) {
        if (glyphs.printable[code] && glyphs.glyphs[code].height > 0) {
            highest = std::max(highest, glyphs.glyphs[code].bearingY);
        }
    }
    return highest;
}

// Centres the advance in the cell, then moves the ink back inside where it sticks out.
int FixedInkLeft(const Glyph& glyph, int cellWidth) {
    // In a cell of 10, an advance of 6 and a bearing of 1 give (10 - 6) / 2 + 1 = 3; if the ink is
    // 8 wide, the next step pulls it back to 2. The limit to 0 comes last, so ink wider than the
    // cell starts at the left edge and loses its right side in PutInk.
    int left = (cellWidth - glyph.advance) / 2 + glyph.bearingX;
    left = std::min(left, cellWidth - glyph.width);
    return std::max(left, 0);
}

}  // namespace

std::vector<std::uint8_t> RenderCodePage(const GlyphRenderer& renderer, CodePageGlyphs& out,
                                         UINT codePage) {
    std::vector<std::uint8_t> lacking;
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        out.printable[byte] = IsPrintableInCodePage(codePage, byte);
        out.glyphs[byte] = Glyph{};
        if (out.printable[byte] &&
            !renderer.Render(CodePageToUnicode(codePage, byte), out.glyphs[byte])) {
            // Clears the entry again, so that nothing a failed Render may have put there is drawn.
            // The code stays marked as printable and so still gets a box of its own in a floating
            // font.
            out.glyphs[byte] = Glyph{};
            lacking.push_back(byte);
        }
    }
    return lacking;
}

Picture8 BuildFixedFont(const CodePageGlyphs& glyphs, int cellWidth, int cellHeight,
                        int& clippedPixels) {
    Picture8 picture = MakeFontPicture(16 * cellWidth, 16 * cellHeight);
    // Rows from the top of a cell down to the baseline: a cell of 16 with a deepest descent of 4
    // gives 12, and a glyph with a bearingY of 9 then starts in row 3.
    const int baseline = cellHeight - DeepestDescent(glyphs);
    clippedPixels = 0;
    for (int code = 0; code < 256; ++code) {
        const Glyph& glyph = glyphs.glyphs[code];
        if (!glyphs.printable[code] || glyph.height == 0) {
            continue;
        }
        // With cells of 10 x 16, code 65 is in column 1 and row 4: left 10, top 64, right 19,
        // bottom 79.
        const GlyphBox cell{code % 16 * cellWidth, code / 16 * cellHeight,
                            (code % 16 + 1) * cellWidth - 1, (code / 16 + 1) * cellHeight - 1};
        clippedPixels += PutInk(picture, glyph, cell.left + FixedInkLeft(glyph, cellWidth),
                                cell.top + baseline - glyph.bearingY, cell);
    }
    return picture;
}

// Works in two passes, because the height of the picture is known only once the last box is
// placed.
FloatingFont BuildFloatingFont(const CodePageGlyphs& glyphs, int pictureWidth) {
    FloatingFont font;
    const int ascent = HighestAscent(glyphs);
    font.lineHeight = ascent + DeepestDescent(glyphs);
    std::array<int, 256> inkOffset{};  // where the pen stands inside each box
    int x = 0;
    int top = 0;
    for (int code = 0x20; code < 256; ++code) {
        const Glyph& glyph = glyphs.glyphs[code];
        if (!glyphs.printable[code]) {
            continue;
        }
        // The box reaches left of the pen when the ink does. A bearing of -2, an advance of 7 and
        // ink 8 wide give a box from -2 to 7, so 9 columns with the pen 2 columns in.
        const int boxLeft = std::min(0, glyph.bearingX);
        const int boxRight = std::max(glyph.advance, glyph.bearingX + glyph.width);
        const int width = std::max(1, boxRight - boxLeft);
        // A box that ends exactly at the picture's edge still fits; the empty column after it may
        // fall outside.
        if (x + width > pictureWidth) {
            x = 0;
            top += font.lineHeight;
        }
        font.boxes[code] = GlyphBox{x, top, x + width - 1, top + font.lineHeight - 1};
        inkOffset[code] = -boxLeft;
        x += width + 1;  // one empty column between glyphs keeps the picture readable
    }
    font.picture = MakeFontPicture(pictureWidth, top + font.lineHeight);
    for (int code = 0; code < 256; ++code) {
        if (!glyphs.printable[code]) {
            // The space is the first code laid out above, so its box is already final when the
            // codes before it copy it here.
            font.boxes[code] = font.boxes[0x20];
            continue;
        }
        const Glyph& glyph = glyphs.glyphs[code];
        const GlyphBox& box = font.boxes[code];
        PutInk(font.picture, glyph, box.left + inkOffset[code] + glyph.bearingX,
               box.top + ascent - glyph.bearingY, box);
    }
    return font;
}

}  // namespace skintool
