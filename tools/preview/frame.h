// A frame of the handheld's screen, drawn with the program's own rules (RGB565, colour key,
// blending, bitmap-font glyphs), so a preview shows the skin as the program will.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/bmp.h"
#include "common/layout.h"
#include "common/rcs.h"

namespace tools {

// A font as the program holds it: its picture and the box of every code.
struct PreviewFont {
    Picture8 picture;
    GlyphBoxes boxes;
    std::uint8_t background = 0;
};

// The boxes of a fixed-cell font: 16 cells to a row.
GlyphBoxes FixedCellBoxes(int cellWidth, int cellHeight);

class Frame {
  public:
    Frame(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }

    // The region of the bitmap at (x, y); pixels of the key colour are skipped, the others
    // copied or, with a transparency other than 0, blended.
    void Blit(const Picture24& bitmap, Box region, int x, int y, std::uint32_t keyColour,
              double transparency);
    void Text(const PreviewFont& font, std::string_view text, int x, int y, std::uint32_t colour);

    // 8-bit RGBA, each pixel scaled up zoom times.
    std::vector<std::uint8_t> Rgba(int zoom) const;

  private:
    int width;
    int height;
    std::vector<std::uint16_t> pixels;
};

}  // namespace tools
