/*
 * Holds the colour arithmetic and pixel storage for painting, and the reduction to RGB565 colours.
 * Sums may pass 1.0 while light is added, and are clamped only when QuantizeToRgb565 picks levels.
 * KeepClearOfKey belongs after that step, because it changes pixels of the reduced picture.
 */
#include "art/canvas.h"
#include "skin/pixels.h"

#include <algorithm>
#include <cmath>

#include "common/layout.h"

namespace tools {
namespace {

// Holds each rank from 0 to 15 once, so a 4 x 4 tile spreads its thresholds evenly.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int DitheredLevel(double value, int top, double threshold) {
    // Value 0.5 with top 31 gives 15.5 plus the threshold: 16 for the eight thresholds above 0.5
    // and 15 for the other eight. Thresholds stay below 1, so exact 0.0 and 1.0 are not dithered.
    const int level = static_cast<int>(std::floor(Clamp01(value) * top + threshold));
    return std::clamp(level, 0, top);
}

// The smallest 8-bit value v with v * top / 255 == level.
std::uint8_t Expand(int level, int top) {
    // Rounds up so that truncation gives the level back: level 1 of 31 becomes 9, and 9 * 31 / 255
    // is 1, while 8 would give 0.
    return static_cast<std::uint8_t>((level * 255 + top - 1) / top);
}

}  // namespace

Colour Mix(Colour from, Colour to, double amount) {
    return Colour{from.red + (to.red - from.red) * amount,
                  from.green + (to.green - from.green) * amount,
                  from.blue + (to.blue - from.blue) * amount};
}

Colour Scale(Colour colour, double factor) {
    return Colour{colour.red * factor, colour.green * factor, colour.blue * factor};
}

Colour Add(Colour a, Colour b) {
    return Colour{a.red + b.red, a.green + b.green, a.blue + b.blue};
}

Colour FromHex(std::uint32_t rgb) {
    return Colour{(rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double SmoothStep(double edge0, double edge1, double value) {
    // The edges may be given in reverse for a falling curve, as the ball's highlight does, but
    // must differ or this divides by zero.
    const double t = Clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// The width is widened to size_t before the multiplication, so the pixel count is not computed in
// int.
Canvas::Canvas(int canvasWidth, int canvasHeight, Colour fill)
    : width(canvasWidth),
      height(canvasHeight),
      pixels(static_cast<std::size_t>(canvasWidth) * canvasHeight, fill) {}

void Canvas::Blend(int x, int y, Colour colour, double amount) {
    if (Contains(x, y)) {
        At(x, y) = Mix(At(x, y), colour, amount);
    }
}

void Canvas::Light(int x, int y, Colour light) {
    if (Contains(x, y)) {
        At(x, y) = Add(At(x, y), light);
    }
}

Picture24 QuantizeToRgb565(const Canvas& canvas) {
    Picture24 picture = MakePicture24(canvas.Width(), canvas.Height(), Rgb8{});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // The half step keeps thresholds between 1/32 and 31/32; the masks repeat the tile
            // every four pixels.
            const double threshold = (kBayer4[y & 3][x & 3] + 0.5) / 16.0;
            const Colour& c = canvas.At(x, y);
            picture.At(x, y) = Rgb8{Expand(DitheredLevel(c.red, 31, threshold), 31),
                                    Expand(DitheredLevel(c.green, 63, threshold), 63),
                                    Expand(DitheredLevel(c.blue, 31, threshold), 31)};
        }
    }
    return picture;
}

Rgb8 FileColourOf(std::uint16_t rgb565) {
    return Rgb8{Expand(rgb565 >> 11, 31), Expand(rgb565 >> 5 & 0x3F, 63),
                Expand(rgb565 & 0x1F, 31)};
}

std::uint16_t Rgb565Of(Rgb8 colour) {
    return ToRgb565(std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
                    colour.blue);
}

int KeepClearOfKey(Picture24& picture, std::uint16_t key) {
    int moved = 0;
    for (Rgb8& pixel : picture.pixels) {
        const std::uint16_t value = Rgb565Of(pixel);
        if (value == key) {
            const std::uint16_t blue = value & 0x1F;
            // Blue goes down one level, or up to 1 when it is 0, so it cannot wrap into green: key
            // 0xF81F becomes 0xF81E, and key 0x0000 becomes 0x0001.
            pixel = FileColourOf(
                static_cast<std::uint16_t>((value & ~0x1F) | (blue > 0 ? blue - 1 : 1)));
            ++moved;
        }
    }
    return moved;
}

}  // namespace tools
