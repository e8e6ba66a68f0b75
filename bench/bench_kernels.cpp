// What each kernel earns: its primitive figure on a 240 x 320 frame beside the kernel the
// program would take without it, and the CPU of a whole reveal of each shipped skin on the
// headless device (tap, the answer's 800 ms fade, drawing and the frame's hand-over; no
// display server) with every kernel and with that one kernel passed over. Figures are the
// best of several turns; with and without are measured by turns, so that both meet the same
// state of a shared machine.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/crt.h"
#include "oracle/main_form.h"
#include "pictures.h"
#include "skin/font.h"
#include "skin/pixel_kernels.h"
#include "widgets/form.h"
#include "widgets/widget.h"

#include "support/headless_screen.h"

namespace {

using bench::BitmapOf;
using bench::kHeight;
using bench::kPixels;
using bench::kWidth;
constexpr int kTurns = 15;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The best of kTurns turns of work at the kernel's own level, where it is the first its
// operation tries, with the kernel and with it passed over, by turns: seconds.
struct Pair {
    double with = 1e9;
    double without = 1e9;
};
Pair ByTurns(const char* kernel, CpuLevel level, const std::function<double()>& work) {
    ScopedCpuLevel at(level);
    Pair best;
    for (int turn = 0; turn < kTurns; ++turn) {
        best.with = std::min(best.with, work());
        ScopedKernelSkip skip(kernel);
        best.without = std::min(best.without, work());
    }
    return best;
}

// --- primitives ------------------------------------------------------------------------------

#ifndef ORACULIX_SKIN_DIR
#define ORACULIX_SKIN_DIR "skins"
#endif

struct Frame {
    Frame() : pixels(kPixels, 0x1234) {
        root.width = kWidth;
        root.height = kHeight;
        root.displayParams = {kWidth, kHeight, 0, 1};
        root.rootState.pixels = pixels.data();
        root.transparentColor = 0xFF00FF;
    }
    std::vector<std::uint16_t> pixels;
    HForm root{nullptr, 0, nullptr};
};

// Seconds per call of draw, over calls enough for 5 ms.
double PerCall(const std::function<void()>& draw) {
    int calls = 0;
    const double start = ThreadSeconds();
    double spent = 0;
    do {
        draw();
        ++calls;
        spent = ThreadSeconds() - start;
    } while (spent < 0.005);
    return spent / calls;
}

// A transparency no blend has kept anything for.
double NewTransparency() {
    static double transparency = 0.3;
    transparency = transparency < 0.7 ? transparency + 1e-7 : 0.3;
    return transparency;
}

struct Primitive {
    const char* operation;
    double pixels;
    std::function<void()> draw;
};

std::vector<Primitive> Primitives(Frame& frame, const HBitmap& shapes, const HBitmap& opaque,
                                  const HFont& floating, const HFont& fixed) {
    const auto blit = [&frame](const HBitmap& bitmap, double transparency) {
        frame.root.transparency = transparency;
        frame.root.BlitBitmap(&bitmap, 0, 0, kWidth - 1, kHeight - 1, 0, 0, nullptr);
    };
    frame.root.AddFont(&floating);
    frame.root.AddFont(&fixed);
    const auto text = [&frame, &floating](const HFont& font) {
        frame.root.fontIndex = &font == &floating ? 0 : 1;
        const std::int32_t height = font.TextExtent("Ag").height;
        for (std::int32_t y = 0; y + height <= kHeight; y += height) {
            frame.root.DrawString("The quick brown fox jumps over the lazy dog", 0, y, 0xFFE7A6,
                                  nullptr);
        }
    };
    return {
        {"keyed copy, shapes", kPixels, [=, &shapes] { blit(shapes, 0.0); }},
        {"exact blend 50%", kPixels, [=, &opaque] { blit(opaque, 0.5); }},
        {"blend 40x24 at 50%", 40.0 * 24,
         [&frame, &opaque] {
             frame.root.transparency = 0.5;
             frame.root.BlitBitmap(&opaque, 0, 0, 39, 23, 0, 0, nullptr);
         }},
        {"blend, a new t a call", kPixels, [=, &opaque] { blit(opaque, NewTransparency()); }},
        {"blend 40x24, new t", 40.0 * 24,
         [&frame, &opaque] {
             frame.root.transparency = NewTransparency();
             frame.root.BlitBitmap(&opaque, 0, 0, 39, 23, 0, 0, nullptr);
         }},
        {"text, floating font", kPixels, [=, &floating] { text(floating); }},
        {"text, fixed font", kPixels, [=, &fixed] { text(fixed); }},
    };
}

std::string FontPath(const char* file) {
    std::string path = std::string(ORACULIX_SKIN_DIR) + "/default/" + file;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// --- the whole program -----------------------------------------------------------------------

struct Skin {
    const char* name;
    int width;
    int height;
};

// CPU seconds of a whole reveal: the tap, then the fade to its end, 1 ms a step.
double RevealSeconds(const Skin& skin, unsigned seed) {
    testing_support::HeadlessScreen screen(skin.width, skin.height);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix",
                                 std::string(ORACULIX_SKIN_DIR) + "/" + skin.name);
    OraculixMainForm form;
    if (!screen.Attach(form)) {
        return 0;
    }
    const Rect area = form.answerLabel->GetScreenRect();
    crt::srand(seed);
    const double start = ThreadSeconds();
    headless::Tap((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    screen.DrainMessages();
    screen.Run(static_cast<std::uint32_t>(form.answerEffectTime) + 50);
    return ThreadSeconds() - start;
}

struct Kernel {
    const char* name;
    CpuLevel needs;
};

// The kernels this processor runs but the plain loops.
std::vector<Kernel> Kernels() {
    std::vector<Kernel> names;
    const auto add = [&names](auto kernels) {
        for (const auto& kernel : kernels) {
            if (kernel.needs <= DetectedCpuLevel() &&
                !std::string(kernel.name).ends_with("-plain")) {
                names.push_back({kernel.name, kernel.needs});
            }
        }
    };
    add(pixel_kernels::CopyKeyedKernels());
    add(pixel_kernels::BlendKeyedKernels());
    add(pixel_kernels::FillGlyphKernels());
    add(pixel_kernels::FillLineKernels());
    return names;
}

}  // namespace

int main() {
    std::printf(
        "\nEach kernel against the program without it, at the kernel's own level (where it is "
        "its operation's first), built with %s, on %s at most: the best of %d turns, by "
        "turns; primitives it changes by less than 10%% left out\n",
        ORACULIX_BENCH_LEVEL, CpuLevelName(DetectedCpuLevel()), kTurns);
    bench::PrintLoadAverage();
    Frame frame;
    const HBitmap shapes = BitmapOf(bench::MakePicture(bench::Picture::Shapes));
    const HBitmap opaque = BitmapOf(bench::MakePicture(bench::Picture::Opaque));
    HFont floating, fixed;
    if (floating.Load(FontPath("font_main.ini").c_str()) != 0 ||
        fixed.Load(FontPath("font_default.ini").c_str()) != 0) {
        std::fprintf(stderr, "bench_kernels: the default skin's fonts do not load\n");
        return 1;
    }
    const std::vector<Primitive> primitives = Primitives(frame, shapes, opaque, floating, fixed);
    const Skin skins[] = {{"default", 240, 320}, {"vga", 480, 640}};
    std::printf("%-20s %-22s %9s %9s %7s | %-18s %9s %9s %7s\n", "kernel", "primitive", "with",
                "without", "gain", "whole reveal", "with", "without", "gain");
    std::printf("%-20s %-22s %9s %9s %7s | %-18s %9s %9s %7s\n", "", "", "Mpx/s", "Mpx/s", "",
                "(headless)", "us", "us", "");
    for (const Kernel& k : Kernels()) {
        const char* kernel = k.name;
        bool first = true;
        for (const Primitive& primitive : primitives) {
            const Pair p =
                ByTurns(kernel, k.needs, [&primitive] { return PerCall(primitive.draw); });
            if (p.with * 1.1 >= p.without && p.without * 1.1 >= p.with) {
                continue;  // within 10%: the kernel takes none or few of its calls
            }
            std::printf("%-20s %-22s %9.0f %9.0f %6.2fx |\n", first ? kernel : "",
                        primitive.operation, primitive.pixels / p.with / 1e6,
                        primitive.pixels / p.without / 1e6, p.without / p.with);
            first = false;
        }
        for (const Skin& skin : skins) {
            const Pair p = ByTurns(kernel, k.needs, [&skin] { return RevealSeconds(skin, 1); });
            std::printf("%-20s %-22s %9s %9s %7s | %-18s %9.0f %9.0f %6.2fx\n", first ? kernel : "",
                        "", "", "", "",
                        (std::string(skin.name) + " " + std::to_string(skin.width) + "x" +
                         std::to_string(skin.height))
                            .c_str(),
                        p.with * 1e6, p.without * 1e6, p.without / p.with);
            first = false;
        }
    }
    bench::PrintLoadAverage();
    return 0;
}
