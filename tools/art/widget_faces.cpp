/*
 * Paints the rounded plaque and the stacked button faces pixel by pixel from a signed distance to
 * the rounded edge. The distance is cut into rings one layout.scale wide, and the ring number
 * together with the height in the shape picks the colour. Both pictures go through the same fixed
 * order: paint on a canvas, reduce to RGB565, move accidental key colours away, then write the key
 * into the corners. The painting and the corner pass share one distance limit, so a pixel is
 * either art or key.
 */
#include "art/widget_faces.h"
#include "skin/pixels.h"

#include <algorithm>
#include <cmath>

#include "art/canvas.h"

namespace tools {
namespace {

// Signed distance from a pixel's centre to the edge of a rounded rectangle of width x
// height with corner radius; negative inside.
double RoundedDistance(int x, int y, int width, int height, double radius) {
    // Taking absolute offsets from the middle folds the four corners into one. On a 96 x 28 shape
    // with radius 7, pixel (0, 14) gives qx = 47.5 - 41 = 6.5 and qy = 0.5 - 7 = -6.5, so the
    // result is 6.5 - 7 = -0.5. Pixel (0, 0) gives 6.5 twice, and 9.19 - 7 = 2.19 lies outside.
    const double qx = std::abs(x + 0.5 - width / 2.0) - (width / 2.0 - radius);
    const double qy = std::abs(y + 0.5 - height / 2.0) - (height / 2.0 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // The min term counts where both q values are negative and outside is 0; without it the
    // distance would stall at -radius and deeper rings could not be told apart.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Which ring of the shape a pixel lies on, 0 being the outermost, in units of ringWidth
// pixels; -1 outside.
int RingOf(int x, int y, int width, int height, double radius, int ringWidth) {
    const double d = RoundedDistance(x, y, width, height, radius);
    // PaintCorners tests this same limit. If the two differed, the edge would show key over art,
    // or bare canvas.
    if (d >= -0.05) {
        return -1;
    }
    // -d is above 0.05 here, so the ring is at least 0. With ringWidth 2, depths 0.5 and 1.5 give
    // ring 0 and depth 2.5 gives ring 1.
    return static_cast<int>(std::floor(-d / ringWidth));
}

// What differs between the button's states. StyleOf fills it by position, so swapping two Colour
// fields here would still compile but exchange their colours.
struct FaceStyle {
    Colour fillTop;
    Colour fillBottom;
    Colour bevelTop;
    Colour bevelBottom;
    Colour glow;  // second ring, for the focused face
    double glowAmount;
    bool inset;  // pressed: a shadow under the top edge
};

FaceStyle StyleOf(ButtonFace face) {
    const Colour goldLight{1.0, 0.86, 0.5};
    const Colour goldDark{0.5, 0.31, 0.1};
    switch (face) {
        case ButtonFace::Focused:
            return FaceStyle{{0.55, 0.38, 0.9},
                             {0.25, 0.14, 0.52},
                             {1.0, 0.97, 0.78},
                             {0.95, 0.78, 0.42},
                             {0.78, 0.84, 1.0},
                             0.55,
                             false};
        case ButtonFace::Pressed:
            // The two golds trade places and the fill runs from dark to light, which reverses the
            // apparent light and makes the face look sunk.
            return FaceStyle{
                {0.1, 0.06, 0.25}, {0.3, 0.19, 0.56}, goldDark, goldLight, {}, 0.0, true};
        case ButtonFace::Normal:
            break;
    }
    return FaceStyle{{0.43, 0.28, 0.76}, {0.17, 0.09, 0.39}, goldLight, goldDark, {}, 0.0, false};
}

// The two outer rings return early, so the highlight, the shadow and the glow touch the fill
// alone. down runs from near 0 at the top to near 1 at the bottom.
Colour FaceColour(const FaceStyle& style, int ring, double down, int rowsFromTop, int scale) {
    if (ring == 0) {
        return Colour{0.06, 0.03, 0.12};
    }
    if (ring == 1) {
        return Mix(style.bevelTop, style.bevelBottom, down);
    }
    Colour fill = Mix(style.fillTop, style.fillBottom, down);
    // The highlight fades from 0.12 at the top to 0 at down = 0.45, so no step shows where it
    // ends.
    if (!style.inset && down < 0.45) {
        fill = Add(fill, Scale(Colour{1.0, 1.0, 1.0}, 0.12 * (1.0 - down / 0.45)));
    }
    // The factor would reach 1 at row 4 * scale, so the shadow ends without a step. At scale 1 the
    // outline and bevel cover rows 0 and 1 along the straight top edge, and the fill starts at row
    // 2 with 0.55 + 0.45 * 2 / 4 = 0.775.
    if (style.inset && rowsFromTop < 4 * scale) {
        fill = Scale(fill, 0.55 + 0.45 * rowsFromTop / (4.0 * scale));
    }
    if (ring == 2 && style.glowAmount > 0.0) {
        fill = Mix(fill, style.glow, style.glowAmount);
    }
    return fill;
}

void PaintFace(Canvas& canvas, int top, const SkinLayout& layout, ButtonFace face) {
    const int width = layout.cancelButton.Width();
    const int height = layout.cancelButton.Height();
    const FaceStyle style = StyleOf(face);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int ring = RingOf(x, y, width, height, layout.buttonCornerRadius, layout.scale);
            if (ring < 0) {
                // Pixels outside keep the canvas colour until PaintCorners overwrites them with
                // the key.
                continue;
            }
            const double down = (y + 0.5) / height;
            canvas.At(x, top + y) = FaceColour(style, ring, down, y, layout.scale);
        }
    }
}

// Paints the key into every pixel outside the shapes, after the art has been reduced to
// RGB565, so the key stays exact.
void PaintCorners(Picture24& picture, int top, int width, int height, double radius) {
    const Rgb8 key{0xFF, 0x00, 0xFF};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (RoundedDistance(x, y, width, height, radius) >= -0.05) {
                picture.At(x, top + y) = key;
            }
        }
    }
}

void PaintDiamond(Canvas& canvas, int centreX, int centreY, int scale, Colour colour) {
    for (int dy = -2 * scale; dy <= 2 * scale; ++dy) {
        for (int dx = -2 * scale; dx <= 2 * scale; ++dx) {
            const double d = (std::abs(dx) + std::abs(dy)) / static_cast<double>(scale);
            // d is the distance along the axes in units of scale, which gives the diamond its
            // outline. At scale 1 the core is 5 opaque pixels, with 8 fainter ones around it.
            if (d <= 2.0) {
                canvas.Blend(centreX + dx, centreY + dy, colour, d <= 1.0 ? 1.0 : 0.45);
            }
        }
    }
}

}  // namespace

Picture24 PaintVersionPlaque(const SkinLayout& layout) {
    const int width = layout.versionLabel.Width();
    const int height = layout.versionLabel.Height();
    const int s = layout.scale;
    const double radius = 5.0 * s;
    Canvas canvas(width, height, Colour{});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int ring = RingOf(x, y, width, height, radius, s);
            const double down = (y + 0.5) / height;
            if (ring == 0) {
                canvas.At(x, y) = Mix(Colour{0.72, 0.64, 1.0}, Colour{0.3, 0.22, 0.6}, down);
            } else if (ring == 1) {
                canvas.At(x, y) = Mix(Colour{0.16, 0.12, 0.34}, Colour{0.05, 0.035, 0.14}, down);
            } else if (ring > 1) {
                canvas.At(x, y) = Mix(Colour{0.085, 0.06, 0.21}, Colour{0.03, 0.02, 0.1}, down);
            }
        }
    }
    const Colour gold{1.0, 0.84, 0.45};
    // The centres mirror each other: on the default plaque, 136 wide, they lie at columns 5 and
    // 130.
    PaintDiamond(canvas, 5 * s, height / 2, s, gold);
    PaintDiamond(canvas, width - 1 - 5 * s, height / 2, s, gold);
    Picture24 picture = QuantizeToRgb565(canvas);
    // This has to run before PaintCorners, or it would move the corner pixels off the key as well.
    KeepClearOfKey(picture, ToRgb565(kKeyColour));
    PaintCorners(picture, 0, width, height, radius);
    return picture;
}

Box ButtonFaceBox(const SkinLayout& layout, ButtonFace face) {
    const int width = layout.cancelButton.Width();
    const int height = layout.cancelButton.Height();
    // The enumerator's value is the face's place in the stack, so painting and the written regions
    // follow the enum's order together. With a height of 28, Focused (1) covers rows 28 to 55.
    const int top = static_cast<int>(face) * height;
    return Box{0, top, width - 1, top + height - 1};
}

Picture24 PaintButtonFaces(const SkinLayout& layout) {
    const int width = layout.cancelButton.Width();
    const int height = layout.cancelButton.Height();
    // The factor 3 and the two face lists below belong together; a further face needs a change in
    // each of them.
    Canvas canvas(width, 3 * height, Colour{});
    for (ButtonFace face : {ButtonFace::Normal, ButtonFace::Focused, ButtonFace::Pressed}) {
        PaintFace(canvas, ButtonFaceBox(layout, face).top, layout, face);
    }
    Picture24 picture = QuantizeToRgb565(canvas);
    KeepClearOfKey(picture, ToRgb565(kKeyColour));
    for (ButtonFace face : {ButtonFace::Normal, ButtonFace::Focused, ButtonFace::Pressed}) {
        PaintCorners(picture, ButtonFaceBox(layout, face).top, width, height,
                     layout.buttonCornerRadius);
    }
    return picture;
}

}  // namespace tools
