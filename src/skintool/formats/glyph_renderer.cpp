/*
 * Opens a font face at a pixel size and unpacks FreeType's one-bit bitmaps into a byte per pixel.
 * The constructor cannot report a failed start, so the library stays null and Open tells of it.
 * Open must succeed before Render, which draws from the face it left.
 */
#include "skintool/formats/glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace skintool {

void GlyphRenderer::LibraryDone::operator()(FT_Library freetype) const {
    FT_Done_FreeType(freetype);
}

void GlyphRenderer::FaceDone::operator()(FT_Face opened) const {
    FT_Done_Face(opened);
}

GlyphRenderer::GlyphRenderer() {
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) == 0) {
        library.reset(freetype);
    }
}

GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::Open(const std::string& facePath, int pixelSize, std::string& problem) {
    if (library == nullptr) {
        problem = "FreeType could not be started";
        return false;
    }
    // Dropped first, so that a face that cannot be opened does not leave Render drawing the
    // previous one.
    face.reset();
    FT_Face opened = nullptr;
    if (FT_New_Face(library.get(), facePath.c_str(), 0, &opened) != 0) {
        problem = "cannot open the font face " + facePath;
        return false;
    }
    face.reset(opened);
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        problem = facePath + " cannot be set to " + std::to_string(pixelSize) + " pixels";
        return false;
    }
    return true;
}

bool GlyphRenderer::Render(char32_t character, Glyph& glyph) const {
    FT_Face const current = face.get();
    if (current == nullptr) {
        return false;
    }
    const FT_UInt index = FT_Get_Char_Index(current, character);
    // Index 0 is the face's missing-glyph picture, which must not pass for the character.
    if (index == 0 || FT_Load_Glyph(current, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(current->glyph, FT_RENDER_MODE_MONO) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = current->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank such as the space has no rows, and passes with its advance alone.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows != 0) {
        return false;
    }
    // Advances are in 64ths of a pixel; adding 32 rounds to the nearest: 400 gives 6, 420 gives 7.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are padded, so the step is the pitch, not the width.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] =
                (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return true;
}

}  // namespace skintool
