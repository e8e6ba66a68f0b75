// Builds the two bitmap fonts of a skin from DejaVu faces: "font_default", a fixed-cell
// font for the version label and the button, and "font_main", a proportional font with an
// .rcs metrics file for the answers, for Windows-1252 in the skin's folder and for each other
// code page in its folder fonts-<code page>/; then "fonts.ini" naming them, the code pages'
// in sections fonts.<code page>.
//
//   make_fonts <skin folder> <default|vga> [folder of the DejaVu faces]

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/layout.h"
#include "device/codepage.h"
#include "skintool/formats/bitmap_fonts.h"
#include "skintool/formats/bytes.h"
#include "skintool/formats/codepage.h"
#include "skintool/formats/glyph_renderer.h"

namespace {

// Used when the third argument is absent; the two faces below are looked up by file name in
// whichever folder applies.
const char* const kDefaultFaceFolder = "/usr/share/fonts/truetype/dejavu";
const char* const kFixedFace = "DejaVuSansMono-Bold.ttf";
const char* const kMainFace = "DejaVuSans-Bold.ttf";

// The shipped fonts draw every printable character: a face that lacks one is not used.
bool RenderFace(const std::string& path, int pixelSize, UINT codePage,
                skintool::GlyphRenderer& renderer, skintool::CodePageGlyphs& glyphs) {
    std::string problem;
    if (!renderer.Open(path, pixelSize, problem)) {
        std::fprintf(stderr, "%s (package fonts-dejavu-core)\n", problem.c_str());
        return false;
    }
    const std::vector<std::uint8_t> lacking = skintool::RenderCodePage(renderer, glyphs, codePage);
    for (std::uint8_t code : lacking) {
        std::fprintf(stderr, "the face has no glyph for U+%04X (byte 0x%02X of %u)\n",
                     static_cast<unsigned>(skintool::CodePageToUnicode(codePage, code)),
                     static_cast<unsigned>(code), codePage);
    }
    return lacking.empty();
}

// Cyrillic names of languages run long (Українська, Беларуская), so the Cyrillic fixed font
// has cells a pixel narrower, from a face a pixel smaller, to hold them in the version label.
tools::FontSizes FixedSizesFor(const tools::SkinLayout& layout, UINT codePage) {
    tools::FontSizes sizes = layout.fonts;
    if (codePage == 1251) {
        sizes.fixedCellWidth -= layout.scale;
        sizes.fixedPixelSize -= layout.scale;
    }
    return sizes;
}

// The cell size comes from the same FontSizes that MakeFixedFont builds the picture with, so the
// two agree: cells of 8 x 16 give width=8 and height=16.
std::string FixedDescription(const tools::FontSizes& sizes) {
    return "# font_default: fixed cells, 16 to a row of font_default.bmp; the character of code\n"
           "# c lies in row c / 16, column c % 16. Palette index 0 of the picture is background.\n"
           "[GENERAL]\n"
           "fontType=fixed\n"
           "width=" +
           std::to_string(sizes.fixedCellWidth) +
           "\nheight=" + std::to_string(sizes.fixedCellHeight) + "\nbackgroundColor=0\n";
}

// Carries no cell size, as the width varies by character and is found in the .rcs file.
std::string FloatingDescription() {
    return "# font_main: proportional; font_main.rcs holds the rectangle of every character in\n"
           "# font_main.bmp. Palette index 0 of the picture is background.\n"
           "[GENERAL]\n"
           "fontType=floating\n"
           "backgroundColor=0\n";
}

// The folder of a code page's fonts, with its trailing separator as fonts.ini names it; the
// skin's own folder for 1252.
std::string FontFolder(UINT codePage, const char* separator) {
    return codePage == device::kWesternCodePage ? std::string()
                                                : "fonts-" + std::to_string(codePage) + separator;
}

std::string FontList() {
    std::string list =
        "# The bitmap fonts of this skin: name = description file, relative to this folder.\n"
        "# A language of another code page (its CodePage in MAIN) is drawn with the fonts of\n"
        "# that code page's section.\n"
        "[fonts]\n"
        "font_default=font_default.ini\n"
        "font_main=font_main.ini\n";
    for (UINT codePage : device::kCodePages) {
        if (codePage != device::kWesternCodePage) {
            const std::string folder = FontFolder(codePage, "\\");
            list += "\n[fonts." + std::to_string(codePage) + "]\nfont_default=" + folder +
                    "font_default.ini\nfont_main=" + folder + "font_main.ini\n";
        }
    }
    return list;
}

bool MakeFixedFont(const std::string& out, const std::string& faces, const tools::FontSizes& sizes,
                   UINT codePage) {
    skintool::GlyphRenderer renderer;
    skintool::CodePageGlyphs glyphs;
    if (!RenderFace(faces + "/" + kFixedFace, sizes.fixedPixelSize, codePage, renderer, glyphs)) {
        return false;
    }
    int clipped = 0;
    const skintool::Picture8 picture =
        skintool::BuildFixedFont(glyphs, sizes.fixedCellWidth, sizes.fixedCellHeight, clipped);
    std::printf("font_default (%u): cells %d x %d, %d ink pixels outside their cells\n", codePage,
                sizes.fixedCellWidth, sizes.fixedCellHeight, clipped);
    return skintool::WriteFile(out + "/font_default.bmp", skintool::EncodeBmp8(picture)) &&
           skintool::WriteFile(out + "/font_default.ini", FixedDescription(sizes));
}

bool MakeMainFont(const std::string& out, const std::string& faces, const tools::SkinLayout& layout,
                  UINT codePage) {
    skintool::GlyphRenderer renderer;
    skintool::CodePageGlyphs glyphs;
    if (!RenderFace(faces + "/" + kMainFace, layout.fonts.mainPixelSize, codePage, renderer,
                    glyphs)) {
        return false;
    }
    const skintool::FloatingFont font = skintool::BuildFloatingFont(glyphs, 256 * layout.scale);
    std::printf("font_main (%u): line height %d, picture %d x %d\n", codePage, font.lineHeight,
                font.picture.width, font.picture.height);
    return skintool::WriteFile(out + "/font_main.bmp", skintool::EncodeBmp8(font.picture)) &&
           skintool::WriteFile(out + "/font_main.rcs", skintool::EncodeRcs(font.boxes)) &&
           skintool::WriteFile(out + "/font_main.ini", FloatingDescription());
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
    for (UINT codePage : device::kCodePages) {
        const std::string folder = out + "/" + FontFolder(codePage, "/");
        if (codePage != device::kWesternCodePage) {
            std::filesystem::create_directories(folder);
        }
        if (!MakeFixedFont(folder, faces, FixedSizesFor(layout, codePage), codePage) ||
            !MakeMainFont(folder, faces, layout, codePage)) {
            return 1;
        }
    }
    return skintool::WriteFile(out + "/fonts.ini", FontList()) ? 0 : 1;
}
