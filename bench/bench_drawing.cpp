// The drawing primitives on a 240 x 320 frame, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "skin/font.h"
#include "skin/resources.h"
#include "widgets/widget.h"

namespace {

constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 320;
constexpr std::int32_t kPixels = kWidth * kHeight;
constexpr std::uint16_t kKey = 0xF81F;

// A root widget covering a 240 x 320 frame.
struct Scene {
    Scene() : frame(kPixels, 0x1234) {
        root.width = kWidth;
        root.height = kHeight;
        root.displayParams = {kWidth, kHeight, 0, 1};
        root.pixels = frame.data();
    }
    std::vector<std::uint16_t> frame;
    HWidget root;
};

// Every second pixel is the colour key when keyed is set; no pixel is otherwise.
HBitmap FullScreenBitmap(bool keyed) {
    HBitmap bitmap;
    bitmap.width = kWidth;
    bitmap.height = kHeight;
    bitmap.pitch = kWidth * 2;
    bitmap.planes = 1;
    bitmap.pixels.resize(kPixels);
    for (std::int32_t i = 0; i < kPixels; ++i) {
        const bool key = keyed && i % 2 == 0;
        bitmap.pixels[static_cast<std::size_t>(i)] =
            key ? kKey : static_cast<std::uint16_t>(0x0841 + (i % 997));
    }
    return bitmap;
}

void BlitFullScreen(benchmark::State& state, bool keyed, double transparency) {
    Scene scene;
    scene.root.transparentColor = 0xFF00FF;  // converts to kKey
    scene.root.transparency = transparency;
    const HBitmap bitmap = FullScreenBitmap(keyed);
    for (auto _ : state) {
        scene.root.BlitBitmap(&bitmap, 0, 0, kWidth - 1, kHeight - 1, 0, 0, nullptr);
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
}

void BM_MemcpyFrame(benchmark::State& state) {
    const std::vector<std::uint16_t> source(kPixels, 0x0841);
    std::vector<std::uint16_t> frame(kPixels);
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), kPixels * 2);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 2);
}

void BM_BlitOpaque(benchmark::State& state) {
    BlitFullScreen(state, false, 0.0);
}
void BM_BlitKeyed(benchmark::State& state) {
    BlitFullScreen(state, true, 0.0);
}
void BM_BlitBlended(benchmark::State& state) {
    BlitFullScreen(state, false, 0.5);
}

// A Fixed font of 8 x 13 cells whose glyphs are half ink, and 24 lines of 30 characters:
// the whole frame written by text.
void BM_DrawStringFullScreen(benchmark::State& state) {
    constexpr std::int32_t kCell = 8, kRow = 13, kStride = 16 * kCell;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(kStride * 16 * kRow));
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(i % 2);
    }
    HFont font;
    font.fontType = Fixed;
    font.width = kCell;
    font.height = kRow;
    font.backgroundColor = 0;
    font.info = {0, kStride, 16 * kRow, kStride, 1, 8, picture.data()};
    Scene scene;
    scene.root.AddFont(&font);
    const char line[] = "The quick brown fox jumps over";  // 30 characters, 240 pixels
    for (auto _ : state) {
        for (std::int32_t y = 0; y + kRow <= kHeight; y += kRow) {
            scene.root.DrawString(line, 0, y, 0xFFFFFF, nullptr);
        }
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (kHeight / kRow) * kRow * kWidth * 2);
}

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_BlitOpaque);
BENCHMARK(BM_BlitKeyed);
BENCHMARK(BM_BlitBlended);
BENCHMARK(BM_DrawStringFullScreen);

}  // namespace

BENCHMARK_MAIN();
