// Paints the bitmaps of a skin (the background, the version label's plaque and the Cancel
// button's faces) and writes "resources.ini" and "OraculixMainForm.ini" that place them.
//
//   make_bitmaps <skin folder> <default|vga>

#include <cstdio>
#include <string>

#include "art/background.h"
#include "art/canvas.h"
#include "art/widget_faces.h"
#include "bitmaps/skin_files.h"
#include "common/layout.h"
#include "skin/pixels.h"
#include "skintool/formats/bytes.h"

namespace {

// The background alone is moved off the key colour, since the plaque and the button faces use that
// colour on purpose for their corners.
bool WriteBackground(const std::string& out, const tools::SkinLayout& layout) {
    skintool::Picture24 picture = tools::QuantizeToRgb565(tools::PaintBackground(layout));
    // This has to follow the quantizing: it compares RGB565 values, and the dither could still
    // turn a nearby colour into the key.
    const int moved = tools::KeepClearOfKey(picture, ToRgb565(tools::kKeyColour));
    std::printf("background: %d x %d, %d pixels moved off the colour key\n", picture.width,
                picture.height, moved);
    return skintool::WriteFile(out + "/background.bmp", skintool::EncodeBmp24(picture));
}

}  // namespace

int main(int argc, char** argv) {
    tools::SkinLayout layout;
    // The count is tested first, so argv[2] is read only when it is there; LayoutForName then
    // fills the layout that every step below uses.
    if (argc != 3 || !tools::LayoutForName(argv[2], layout)) {
        std::fprintf(stderr, "usage: make_bitmaps <skin folder> <default|vga>\n");
        return 2;
    }
    const std::string out = argv[1];
    // The chain stops at the first write that fails: files already written stay in the folder and
    // later pictures are not painted.
    const bool made =
        WriteBackground(out, layout) &&
        skintool::WriteFile(out + "/label.bmp",
                            skintool::EncodeBmp24(tools::PaintVersionPlaque(layout))) &&
        skintool::WriteFile(out + "/button.bmp",
                            skintool::EncodeBmp24(tools::PaintButtonFaces(layout))) &&
        skintool::WriteFile(out + "/resources.ini", tools::ResourcesIni(layout)) &&
        skintool::WriteFile(out + "/OraculixMainForm.ini", tools::MainFormIni(layout));
    return made ? 0 : 1;
}
