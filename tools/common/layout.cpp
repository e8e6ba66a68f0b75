/*
 * Derives a skin's measurements from one design on a 240 x 320 grid by multiplying them with the
 * scale. Font sizes are the exception and are listed per skin. Command-line names lead to the same
 * function through a small lookup.
 */
#include "common/layout.h"

namespace tools {
namespace {

Box Scaled(Box box, int scale) {
    // The right and bottom edges are inclusive, so the edge after them is scaled and 1 taken off.
    // At scale 2, columns 72 to 167 become 144 to 335, which is 192 wide, twice 96; doubling 167
    // alone would lose a column.
    return Box{box.left * scale, box.top * scale, (box.right + 1) * scale - 1,
               (box.bottom + 1) * scale - 1};
}

}  // namespace

SkinLayout LayoutForScale(int scale) {
    SkinLayout layout;
    layout.folderName = scale == 2 ? "vga" : "default";
    layout.scale = scale;
    layout.screenWidth = 240 * scale;
    layout.screenHeight = 320 * scale;
    layout.ballCentreX = 120.0 * scale;
    layout.ballCentreY = 146.0 * scale;
    layout.ballRadius = 88.0 * scale;
    layout.messageRect = Scaled(Box{32, 92, 207, 199}, scale);
    layout.versionLabel = Scaled(Box{52, 6, 187, 25}, scale);
    layout.cancelButton = Scaled(Box{72, 280, 167, 307}, scale);
    layout.buttonCornerRadius = 7 * scale;
    if (scale == 2) {
        // The order is cell width, cell height, fixed pixel size, main pixel size.
        layout.fonts = FontSizes{16, 30, 26, 30};
    } else {
        layout.fonts = FontSizes{8, 15, 13, 15};
    }
    return layout;
}

bool LayoutForName(const std::string& name, SkinLayout& layout) {
    if (name == "default") {
        layout = LayoutForScale(1);
        return true;
    }
    if (name == "vga") {
        layout = LayoutForScale(2);
        return true;
    }
    // layout is untouched here, so the caller must not use it.
    return false;
}

}  // namespace tools
