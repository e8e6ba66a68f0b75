// The drawing primitives on a 240 x 320 frame, each beside its SDL2 peer on the same pixels
// (SDL's colour-keyed blit with and without RLE, its surface alpha blend, its 8-bit keyed
// blit of the same glyphs) and memcpy of a whole frame, all measured in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pictures.h"
#include "skin/font.h"
#include "skin/pixels.h"
#include "skin/resources.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

using bench::BitmapOf;
using bench::kHeight;
using bench::kKey;
using bench::kPixels;
using bench::kWidth;
using bench::MakePicture;
using bench::Picture;
constexpr std::uint32_t kKeyColour = 0xFF00FF;

// A root widget covering a 240 x 320 frame, and the same frame as an SDL surface.
struct Scene {
    Scene() : frame(kPixels, 0x1234) {
        root.width = kWidth;
        root.height = kHeight;
        root.displayParams = {kWidth, kHeight, 0, 1};
        root.rootState.pixels = frame.data();
        root.transparentColor = kKeyColour;
        surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kWidth, kHeight, 16, kWidth * 2,
                                                     SDL_PIXELFORMAT_RGB565);
    }
    ~Scene() { SDL_FreeSurface(surface); }
    std::vector<std::uint16_t> frame;
    HForm root{nullptr, 0, nullptr};
    SDL_Surface* surface;
};

void Done(benchmark::State& state, Scene& scene, std::int64_t pixels = kPixels) {
    benchmark::DoNotOptimize(scene.frame.data());
    benchmark::ClobberMemory();
    state.counters["pixels"] = static_cast<double>(pixels);
}

// Where the frame and the source start within their 4 KiB pages: a load whose address
// matches an earlier store's in its low 12 bits may wait for it, so a copy's speed can
// depend on the distance between the two (bench_keyed_copy measures it at chosen places).
void Placed(benchmark::State& state, const Scene& scene, const void* source) {
    state.counters["frame in page"] =
        static_cast<double>(reinterpret_cast<std::uintptr_t>(scene.frame.data()) % 4096);
    state.counters["source in page"] =
        static_cast<double>(reinterpret_cast<std::uintptr_t>(source) % 4096);
}

// --- bitmaps ---------------------------------------------------------------------------------

void OursBlit(benchmark::State& state, Picture kind, double transparency) {
    Scene scene;
    scene.root.transparency = transparency;
    const HBitmap bitmap = BitmapOf(MakePicture(kind));
    for (auto _ : state) {
        scene.root.BlitBitmap(&bitmap, 0, 0, kWidth - 1, kHeight - 1, 0, 0, nullptr);
        Done(state, scene);
    }
    Placed(state, scene, bitmap.pixels.data());
}

// The blend with a transparency not seen before on every call, so that whatever the blend
// keeps per transparency is made again each time.
void OursBlitNewTransparency(benchmark::State& state) {
    Scene scene;
    const HBitmap bitmap = BitmapOf(MakePicture(Picture::Opaque));
    double transparency = 0.3;
    for (auto _ : state) {
        transparency = transparency < 0.7 ? transparency + 1e-7 : 0.3;
        scene.root.transparency = transparency;
        scene.root.BlitBitmap(&bitmap, 0, 0, kWidth - 1, kHeight - 1, 0, 0, nullptr);
        Done(state, scene);
    }
}

enum class SdlWay { Keyed, KeyedRle, Alpha };

void SdlBlit(benchmark::State& state, Picture kind, SdlWay way, double transparency) {
    Scene scene;
    std::vector<std::uint16_t> pixels = MakePicture(kind);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWidth, kHeight, 16,
                                                              kWidth * 2, SDL_PIXELFORMAT_RGB565);
    if (way == SdlWay::Alpha) {
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(picture, static_cast<Uint8>(transparency * 255 + 0.5));
    } else {
        SDL_SetColorKey(picture, SDL_TRUE, kKey);
        SDL_SetSurfaceRLE(picture, way == SdlWay::KeyedRle ? 1 : 0);
    }
    for (auto _ : state) {
        SDL_BlitSurface(picture, nullptr, scene.surface, nullptr);
        Done(state, scene);
    }
    SDL_FreeSurface(picture);
}

void Memcpy(benchmark::State& state) {
    Scene scene;
    const std::vector<std::uint16_t> source = MakePicture(Picture::Opaque);
    for (auto _ : state) {
        std::memcpy(scene.frame.data(), source.data(), kPixels * 2);
        Done(state, scene);
    }
    Placed(state, scene, source.data());
}

// --- text ------------------------------------------------------------------------------------

#ifndef ORACULIX_SKIN_DIR
#define ORACULIX_SKIN_DIR "skins/default"
#endif
const char kLine[] = "The quick brown fox jumps over the lazy dog";

// A font of the default skin loaded as the program loads it; the path is the host path with
// each '/' as the device's '\\'.
struct SkinFont {
    explicit SkinFont(const char* file) {
        std::string path = std::string(ORACULIX_SKIN_DIR) + "/" + file;
        std::replace(path.begin(), path.end(), '/', '\\');
        loaded = font.Load(path.c_str()) == 0;
    }
    HFont font;
    bool loaded = false;
};

std::int32_t LineHeight(const HFont& font) {
    return font.TextExtent(kLine).height;
}

// Lines of text down the frame, as many as fit, each cut at the frame's right edge.
std::int64_t TextPixels(const HFont& font) {
    const std::int64_t width = font.TextExtent(kLine).width;
    return std::min<std::int64_t>(width, kWidth) * LineHeight(font) * (kHeight / LineHeight(font));
}

void OursText(benchmark::State& state, const char* file) {
    SkinFont skin(file);
    if (!skin.loaded) {
        state.SkipWithError("the skin's font does not load");
        return;
    }
    Scene scene;
    scene.root.AddFont(&skin.font);
    scene.root.fontIndex = 0;
    const std::int32_t height = LineHeight(skin.font);
    for (auto _ : state) {
        for (std::int32_t y = 0; y + height <= kHeight; y += height) {
            scene.root.DrawString(kLine, 0, y, 0xFFE7A6, nullptr);
        }
        Done(state, scene, TextPixels(skin.font));
    }
}

// The same glyphs from the same picture, turned top-down, every palette entry the text
// colour and the font's background keyed.
void SdlText(benchmark::State& state, const char* file) {
    SkinFont skin(file);
    if (!skin.loaded) {
        state.SkipWithError("the skin's font does not load");
        return;
    }
    Scene scene;
    const BITMAP& stored = skin.font.Info();
    const auto rowBytes = static_cast<std::size_t>(stored.bmWidthBytes);
    std::vector<std::uint8_t> topDown(rowBytes * static_cast<std::size_t>(stored.bmHeight));
    for (std::int32_t y = 0; y < stored.bmHeight; ++y) {
        std::memcpy(&topDown[static_cast<std::size_t>(y) * rowBytes],
                    static_cast<const std::uint8_t*>(stored.bmBits) +
                        static_cast<std::size_t>(stored.bmHeight - 1 - y) * rowBytes,
                    rowBytes);
    }
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), stored.bmWidth, stored.bmHeight, 8,
                                           stored.bmWidthBytes, SDL_PIXELFORMAT_INDEX8);
    std::vector<SDL_Color> colours(256, SDL_Color{0xFF, 0xE7, 0xA6, 0xFF});
    SDL_SetPaletteColors(picture->format->palette, colours.data(), 0, 256);
    SDL_SetColorKey(picture, SDL_TRUE, skin.font.BackgroundColor());
    const std::int32_t height = LineHeight(skin.font);
    for (auto _ : state) {
        for (std::int32_t y = 0; y + height <= kHeight; y += height) {
            int x = 0;
            for (const char* at = kLine; *at != '\0'; ++at) {
                const Rect g = skin.font.GlyphRect(static_cast<unsigned char>(*at));
                SDL_Rect source{g.left, g.top, g.right - g.left + 1, g.bottom - g.top + 1};
                SDL_Rect place{x, y, 0, 0};
                SDL_BlitSurface(picture, &source, scene.surface, &place);
                x += source.w;
            }
        }
        Done(state, scene, TextPixels(skin.font));
    }
    SDL_FreeSurface(picture);
}

// --- the table -------------------------------------------------------------------------------

struct Row {
    std::string operation;
    std::string ours;
    std::string peer;  // empty: memcpy is the only reference
    std::string peerName;
};

const Row kRows[] = {
    {"copy, no key", "ours/opaque", "sdl/keyed/opaque", "keyed blit"},
    {"keyed copy, noise", "ours/keyed/noise", "sdl/keyed/noise", "keyed blit"},
    {"keyed copy, noise", "ours/keyed/noise", "sdl/rle/noise", "keyed RLE blit"},
    {"keyed copy, shapes", "ours/keyed/shapes", "sdl/keyed/shapes", "keyed blit"},
    {"keyed copy, shapes", "ours/keyed/shapes", "sdl/rle/shapes", "keyed RLE blit"},
    {"exact blend 50%", "ours/blend/50", "sdl/alpha/50", "alpha blend"},
    {"exact blend 80%", "ours/blend/80", "sdl/alpha/80", "alpha blend"},
    {"exact blend 37%", "ours/blend/37", "sdl/alpha/37", "alpha blend"},
    {"blend, new t each call", "ours/blend/new", "sdl/alpha/37", "alpha blend"},
    {"text, floating font", "ours/text/floating", "sdl/text/floating", "8-bit keyed blit"},
    {"text, fixed font", "ours/text/fixed", "sdl/text/fixed", "8-bit keyed blit"},
};

// Keeps each benchmark's pixels per second, the best of its repetitions.
class Collector : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("pixels");
            if (run.run_type != Run::RT_Iteration || found == run.counters.end() ||
                run.iterations <= 0) {
                continue;
            }
            // The best of the repetitions: on a shared machine the others lost time to
            // other work.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            double& best = rates[run.run_name.function_name];
            best = std::max(best, found->second.value / seconds);
            const auto frame = run.counters.find("frame in page");
            const auto source = run.counters.find("source in page");
            if (frame != run.counters.end() && source != run.counters.end()) {
                placements[run.run_name.function_name] = {frame->second.value,
                                                          source->second.value};
            }
        }
    }
    std::map<std::string, double> rates;
    // Where the frame and the source lay within their pages, by benchmark.
    std::map<std::string, std::pair<double, double>> placements;
};

void PrintTable(const Collector& collector) {
    const std::map<std::string, double>& rates = collector.rates;
    if (rates.count("memcpy") == 0) {
        return;
    }
    const double memcpyRate = rates.at("memcpy");
    std::printf("\nDrawing on a 240x320 frame, built with %s (Mpixel/s; memcpy %.0f Mpixel/s)\n",
                ORACULIX_BENCH_LEVEL, memcpyRate / 1e6);
    std::printf("%-22s %10s %-17s %10s %9s %10s\n", "operation", "ours", "SDL2 peer", "peer",
                "vs peer", "vs memcpy");
    for (const Row& row : kRows) {
        if (rates.count(row.ours) == 0 || rates.count(row.peer) == 0) {
            continue;
        }
        const double ours = rates.at(row.ours);
        const double peer = rates.at(row.peer);
        std::printf("%-22s %10.0f %-17s %10.0f %8.2fx %9.2fx\n", row.operation.c_str(), ours / 1e6,
                    row.peerName.c_str(), peer / 1e6, ours / peer, ours / memcpyRate);
    }
    std::printf("Frame and source start, in bytes into their 4 KiB pages:");
    for (const auto& [name, at] : collector.placements) {
        std::printf(" %s %.0f/%.0f;", name.c_str(), at.first, at.second);
    }
    std::printf("\n");
    bench::PrintLoadAverage();
}

// Five runs of a fifth of a second each; the table takes the best.
void Repeated(benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(5)->MinTime(0.2);
}

void Register() {
    Repeated(benchmark::RegisterBenchmark("memcpy", Memcpy));
    const std::pair<const char*, Picture> pictures[] = {
        {"opaque", Picture::Opaque}, {"noise", Picture::Noise}, {"shapes", Picture::Shapes}};
    for (const auto& [name, kind] : pictures) {
        const Picture picture = kind;
        Repeated(benchmark::RegisterBenchmark(
            (std::string(kind == Picture::Opaque ? "ours/" : "ours/keyed/") + name).c_str(),
            [picture](benchmark::State& s) { OursBlit(s, picture, 0.0); }));
        Repeated(benchmark::RegisterBenchmark(
            (std::string("sdl/keyed/") + name).c_str(),
            [picture](benchmark::State& s) { SdlBlit(s, picture, SdlWay::Keyed, 0.0); }));
        Repeated(benchmark::RegisterBenchmark(
            (std::string("sdl/rle/") + name).c_str(),
            [picture](benchmark::State& s) { SdlBlit(s, picture, SdlWay::KeyedRle, 0.0); }));
    }
    for (int percent : {50, 80, 37}) {
        const double t = percent * 0.01;
        Repeated(benchmark::RegisterBenchmark(
            ("ours/blend/" + std::to_string(percent)).c_str(),
            [t](benchmark::State& s) { OursBlit(s, Picture::Opaque, t); }));
        Repeated(benchmark::RegisterBenchmark(
            ("sdl/alpha/" + std::to_string(percent)).c_str(),
            [t](benchmark::State& s) { SdlBlit(s, Picture::Opaque, SdlWay::Alpha, t); }));
    }
    Repeated(benchmark::RegisterBenchmark("ours/blend/new", OursBlitNewTransparency));
    // The answer's font and the labels' font of the default skin.
    const std::pair<const char*, const char*> fonts[] = {{"floating", "font_main.ini"},
                                                         {"fixed", "font_default.ini"}};
    for (const auto& [name, file] : fonts) {
        const char* path = file;
        Repeated(benchmark::RegisterBenchmark((std::string("ours/text/") + name).c_str(),
                                              [path](benchmark::State& s) { OursText(s, path); }));
        Repeated(benchmark::RegisterBenchmark((std::string("sdl/text/") + name).c_str(),
                                              [path](benchmark::State& s) { SdlText(s, path); }));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    PrintTable(collector);
    return 0;
}
