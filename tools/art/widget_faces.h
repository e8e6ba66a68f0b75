// The bitmaps of the form's children: the plaque behind the version label and the Cancel
// button's faces. Both are rounded with hard pixel edges; the corners outside the rounding
// are painted in the colour key, so the blit leaves the background there.
#pragma once

#include "common/layout.h"
#include "skintool/formats/bmp_writer.h"

namespace tools {

using skintool::Picture24;

enum class ButtonFace { Normal, Focused, Pressed };

// A dark glass plaque with a lavender edge, which the label blends over the sky.
Picture24 PaintVersionPlaque(const SkinLayout& layout);

// The three faces stacked from the top in the order normal, focused, pressed, each as
// large as the button.
Picture24 PaintButtonFaces(const SkinLayout& layout);

// The region of a face inside PaintButtonFaces' picture.
Box ButtonFaceBox(const SkinLayout& layout, ButtonFace face);

}  // namespace tools
