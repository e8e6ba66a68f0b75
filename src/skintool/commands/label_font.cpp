/*
 * Turns a label into blocks of light grey pixels written straight into an RGB image. Each
 * character is looked up in a small bitmap table, each set bit becomes a square of pixels, and the
 * bounds check happens per pixel, so a label may hang over any edge.
 */
#include "skintool/commands/label_font.h"

#include <cstdint>

namespace skintool {
namespace {

constexpr int kScale = 2;
constexpr std::uint8_t kInk = 0xD8;

// Five rows of three bits each, the top row first, the left column the highest bit.
struct LabelGlyph {
    char character;
    std::uint8_t rows[5];
};

constexpr LabelGlyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'m', {0, 7, 7, 5, 5}}, {'s', {0, 3, 6, 1, 6}},
    {' ', {0, 0, 0, 0, 0}},
};

const LabelGlyph* Find(char c) {
    for (const LabelGlyph& glyph : kGlyphs) {
        if (glyph.character == c) {
            return &glyph;
        }
    }
    return nullptr;
}

void Put(RgbImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    // Widened before multiplying, so that a large image does not overflow int. In an image 10
    // wide, (2, 1) gives (10 + 2) * 3 = byte 36.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           3;
    image.rgb[at] = image.rgb[at + 1] = image.rgb[at + 2] = kInk;
}

}  // namespace

void DrawLabel(RgbImage& image, const std::string& text, int left, int top) {
    int pen = left;
    for (char c : text) {
        const LabelGlyph* glyph = Find(c);
        if (glyph == nullptr) {
            continue;
        }
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Row value 6 is 110 in binary: columns 0 and 1 are drawn, column 2 is not.
                if ((glyph->rows[row] >> (2 - column) & 1) == 0) {
                    continue;
                }
                for (int d = 0; d < kScale * kScale; ++d) {
                    Put(image, pen + column * kScale + d % kScale, top + row * kScale + d / kScale);
                }
            }
        }
        // Three columns and one blank one: 8 pixels a character.
        pen += 4 * kScale;
    }
}

}  // namespace skintool
