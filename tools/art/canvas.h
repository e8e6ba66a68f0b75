// A picture in floating-point colour that the art is painted on, and its reduction to the
// colours the handheld shows: RGB565, with an ordered dither so that the dark gradients of
// a night sky do not break into bands.
#pragma once

#include <cstdint>
#include <vector>

#include "skintool/formats/bmp_writer.h"

namespace tools {

using skintool::MakePicture24;
using skintool::Picture24;
using skintool::Rgb8;

// Channels from 0.0 to 1.0.
struct Colour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

Colour Mix(Colour from, Colour to, double amount);  // amount 0: from, 1: to
Colour Scale(Colour colour, double factor);
Colour Add(Colour a, Colour b);
Colour FromHex(std::uint32_t rgb);
double Clamp01(double value);
double SmoothStep(double edge0, double edge1, double value);

class Canvas {
  public:
    Canvas(int canvasWidth, int canvasHeight, Colour fill);
    int Width() const { return width; }
    int Height() const { return height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Both ignore points outside the canvas.
    void Blend(int x, int y, Colour colour, double amount);
    void Light(int x, int y, Colour light);

  private:
    int width;
    int height;
    std::vector<Colour> pixels;
};

// Each pixel to the RGB565 value an ordered (4 x 4 Bayer) dither picks, written as the
// 8-bit file colour that the program converts back to exactly that value.
Picture24 QuantizeToRgb565(const Canvas& canvas);

// The 8-bit file colour whose conversion gives exactly the RGB565 value.
Rgb8 FileColourOf(std::uint16_t rgb565);
std::uint16_t Rgb565Of(Rgb8 colour);

// Moves every pixel whose RGB565 value is key one blue step away from it, so that a
// colour-keyed blit draws the whole picture; returns how many pixels moved.
int KeepClearOfKey(Picture24& picture, std::uint16_t key);

}  // namespace tools
