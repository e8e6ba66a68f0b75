// The pictures the drawing benchmarks copy onto a 240 x 320 frame (as HBitmaps too), the build
// level they report, and the load average they print beside their figures.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "skin/resources.h"

#ifndef ORACULIX_BENCH_LEVEL
#define ORACULIX_BENCH_LEVEL "-O3"
#endif

namespace bench {

constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 320;
constexpr std::int32_t kPixels = kWidth * kHeight;
constexpr std::uint16_t kKey = 0xF81F;

enum class Picture { Opaque, Noise, Shapes };

// Opaque: no key at all. Noise: every pixel random, half of them the key, at random.
// Shapes: discs and rounded plaques on the key, as skins draw widgets.
inline std::vector<std::uint16_t> MakePicture(Picture kind) {
    std::mt19937 random(7);
    std::vector<std::uint16_t> pixels(kPixels);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            auto colour = static_cast<std::uint16_t>(random() % 0xF81F);
            bool key = false;
            if (kind == Picture::Noise) {
                key = random() % 2 == 0;
            } else if (kind == Picture::Shapes) {
                const int cx = x % 60 - 30, cy = y % 80 - 40;
                const bool disc = cx * cx + cy * cy < 26 * 26;
                const bool plaque = y % 80 > 60 && x % 60 > 3 && x % 60 < 57;
                key = !disc && !plaque;
            }
            pixels[static_cast<std::size_t>(y * kWidth + x)] = key ? kKey : colour;
        }
    }
    return pixels;
}

// The machine's load average, as one line: figures taken under load are not comparable.
inline void PrintLoadAverage() {
    double load[3] = {-1, -1, -1};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) {
            load[0] = load[1] = load[2] = -1;
        }
        std::fclose(file);
    }
    std::printf("Load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

// The picture as a loaded bitmap of kWidth x kHeight; no pixels when they cannot be had.
inline HBitmap BitmapOf(const std::vector<std::uint16_t>& pixels) {
    HBitmap bitmap;
    bitmap.width = kWidth;
    bitmap.height = kHeight;
    bitmap.pitch = kWidth * 2;
    bitmap.planes = 1;
    if (bitmap.pixels.Allocate(pixels.size())) {
        std::copy(pixels.begin(), pixels.end(), bitmap.pixels.begin());
    }
    return bitmap;
}

}  // namespace bench
