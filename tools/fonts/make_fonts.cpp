// Builds the two bitmap fonts of a skin from DejaVu faces: "font_default", a fixed-cell
// font for the version label and the button, and "font_main", a proportional font with an
// .rcs metrics file for the answers; then "fonts.ini" naming them.
//
//   make_fonts <skin folder> <default|vga> [folder of the DejaVu faces]

#include <cstdio>
#include <string>

#include "common/bytes.h"
#include "common/layout.h"
#include "fonts/bitmap_fonts.h"
#include "fonts/glyph_renderer.h"

namespace {

const char* const kDefaultFaceFolder = "/usr/share/fonts/truetype/dejavu";
const char* const kFixedFace = "DejaVuSansMono-Bold.ttf";
const char* const kMainFace = "DejaVuSans-Bold.ttf";

bool RenderFace(const std::string& path, int pixelSize, tools::GlyphRenderer& renderer,
                tools::CodePageGlyphs& glyphs) {
    return renderer.Open(path, pixelSize) && tools::RenderCodePage(renderer, glyphs);
}

std::string FixedDescription(const tools::FontSizes& sizes) {
    return "# font_default: fixed cells, 16 to a row of font_default.bmp; the character of code\n"
           "# c lies in row c / 16, column c % 16. Palette index 0 of the picture is background.\n"
           "[GENERAL]\n"
           "fontType=fixed\n"
           "width=" +
           std::to_string(sizes.fixedCellWidth) +
           "\nheight=" + std::to_string(sizes.fixedCellHeight) + "\nbackgroundColor=0\n";
}

std::string FloatingDescription() {
    return "# font_main: proportional; font_main.rcs holds the rectangle of every character in\n"
           "# font_main.bmp. Palette index 0 of the picture is background.\n"
           "[GENERAL]\n"
           "fontType=floating\n"
           "backgroundColor=0\n";
}

std::string FontList() {
    return "# The bitmap fonts of this skin: name = description file, relative to this folder.\n"
           "[fonts]\n"
           "font_default=font_default.ini\n"
           "font_main=font_main.ini\n";
}

bool MakeFixedFont(const std::string& out, const std::string& faces,
                   const tools::FontSizes& sizes) {
    tools::GlyphRenderer renderer;
    tools::CodePageGlyphs glyphs;
    if (!RenderFace(faces + "/" + kFixedFace, sizes.fixedPixelSize, renderer, glyphs)) {
        return false;
    }
    int clipped = 0;
    const tools::Picture8 picture =
        tools::BuildFixedFont(glyphs, sizes.fixedCellWidth, sizes.fixedCellHeight, clipped);
    std::printf("font_default: cells %d x %d, %d ink pixels outside their cells\n",
                sizes.fixedCellWidth, sizes.fixedCellHeight, clipped);
    return tools::WriteFile(out + "/font_default.bmp", tools::EncodeBmp8(picture)) &&
           tools::WriteFile(out + "/font_default.ini", FixedDescription(sizes));
}

bool MakeMainFont(const std::string& out, const std::string& faces,
                  const tools::SkinLayout& layout) {
    tools::GlyphRenderer renderer;
    tools::CodePageGlyphs glyphs;
    if (!RenderFace(faces + "/" + kMainFace, layout.fonts.mainPixelSize, renderer, glyphs)) {
        return false;
    }
    const tools::FloatingFont font = tools::BuildFloatingFont(glyphs, 256 * layout.scale);
    std::printf("font_main: line height %d, picture %d x %d\n", font.lineHeight, font.picture.width,
                font.picture.height);
    return tools::WriteFile(out + "/font_main.bmp", tools::EncodeBmp8(font.picture)) &&
           tools::WriteFile(out + "/font_main.rcs", tools::EncodeRcs(font.boxes)) &&
           tools::WriteFile(out + "/font_main.ini", FloatingDescription());
}

}  // namespace

int main(int argc, char** argv) {
    tools::SkinLayout layout;
    if (argc < 3 || argc > 4 || !tools::LayoutForName(argv[2], layout)) {
        std::fprintf(stderr, "usage: make_fonts <skin folder> <default|vga> [face folder]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string faces = argc == 4 ? argv[3] : kDefaultFaceFolder;
    const bool made = MakeFixedFont(out, faces, layout.fonts) && MakeMainFont(out, faces, layout) &&
                      tools::WriteFile(out + "/fonts.ini", FontList());
    return made ? 0 : 1;
}
