// One TrueType face rendered through FreeType as crisp one-bit glyphs (hinted for
// monochrome, FT_RENDER_MODE_MONO).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// FreeType's own handles (FT_Library, FT_Face), declared so that its headers stay in the .cpp.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace skintool {

struct Glyph {
    int advance = 0;   // pixels from this pen position to the next
    int bearingX = 0;  // first ink column relative to the pen
    int bearingY = 0;  // ink rows above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;  // width x height, 1 for ink, top row first

    bool Ink(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
    int Descent() const { return height - bearingY; }
};

class GlyphRenderer {
  public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // False, with problem set to one line saying why, when the face cannot be opened or
    // sized.
    bool Open(const std::string& facePath, int pixelSize, std::string& problem);
    // False when the face has no glyph for the character or FreeType fails.
    bool Render(char32_t character, Glyph& glyph) const;

  private:
    struct LibraryDone {
        void operator()(FT_LibraryRec_* library) const;
    };
    struct FaceDone {
        void operator()(FT_FaceRec_* face) const;
    };
    // The face is declared after the library, so that it is done first.
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library;
    std::unique_ptr<FT_FaceRec_, FaceDone> face;
};

}  // namespace skintool
