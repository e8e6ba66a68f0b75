// The colour-keyed copy of a 240 x 320 frame against memcpy of the same frame, measured by
// turns so that both see the same state of the machine: on a shared machine the speed of
// both drifts by up to 2x within seconds, and a ratio of figures taken seconds apart says
// more about the drift than about the copy. Every kernel this processor can run, on noise
// and on shapes, with the frame and the source placed at chosen distances within their
// 4 KiB pages (a load whose address matches an earlier store's in its low 12 bits waits for
// it on many processors), and the frame's rows at an odd pixel as well as at 64 bytes. The
// first kernel listed is the one the program takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pictures.h"
#include "skin/pixel_kernels.h"

namespace {

using bench::kHeight;
using bench::kKey;
using bench::kWidth;
using bench::Picture;
constexpr std::size_t kBytes = std::size_t{bench::kPixels} * 2;
constexpr double kPixelCount = bench::kPixels;
constexpr int kTurns = 15;
constexpr int kCopiesPerTurn = 200;

// A frame and a source in one page-aligned block: the frame frameOffset bytes into a page,
// the source distance bytes further on within its page.
struct Placement {
    Placement(std::size_t frameOffset, std::size_t distance)
        : block(static_cast<unsigned char*>(std::aligned_alloc(4096, 2 * kBytes + 3 * 4096))),
          frame(reinterpret_cast<std::uint16_t*>(block + frameOffset)),
          source(reinterpret_cast<std::uint16_t*>(block + (kBytes / 4096 + 2) * 4096 + frameOffset +
                                                  distance)) {
        std::memset(block, 0x12, 2 * kBytes + 3 * 4096);
    }
    ~Placement() { std::free(block); }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;
    unsigned char* block;
    std::uint16_t* frame;
    std::uint16_t* source;
};

template <typename Copy>
double SecondsPerCopy(Copy copy, std::uint16_t* frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopiesPerTurn; ++i) {
        copy();
        asm volatile("" : : "r"(frame) : "memory");
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kCopiesPerTurn;
}

struct Figures {
    double ours;     // Mpixel/s, the best turn
    double memcpy;   // Mpixel/s, the best turn
    double median;   // of the turns' ratios
    double lowest;   // turn ratio
    double highest;  // turn ratio
};

Figures ByTurns(const pixel_kernels::CopyKeyedKernel& kernel, const Placement& at) {
    const FrameBlock target{at.frame, kWidth, kWidth, kHeight};
    std::vector<double> ratios;
    double ours = 1e9, reference = 1e9;
    for (int turn = 0; turn < kTurns; ++turn) {
        const double mine =
            SecondsPerCopy([&] { kernel.run(target, at.source, kWidth, kKey); }, at.frame);
        const double theirs =
            SecondsPerCopy([&] { std::memcpy(at.frame, at.source, kBytes); }, at.frame);
        ours = std::min(ours, mine);
        reference = std::min(reference, theirs);
        ratios.push_back(theirs / mine);
    }
    std::sort(ratios.begin(), ratios.end());
    return {kPixelCount / ours / 1e6, kPixelCount / reference / 1e6, ratios[ratios.size() / 2],
            ratios.front(), ratios.back()};
}

}  // namespace

int main() {
    struct Where {
        std::size_t frameOffset;
        std::size_t distance;
    };
    // 0: the same place in both pages; 4032 and 4064: the source just behind the frame.
    const Where places[] = {{0, 0}, {0, 64}, {0, 2048}, {0, 4032}, {0, 4064}, {2, 1024}};
    std::printf(
        "\nKeyed copy of a 240x320 frame by turns with memcpy, built with %s: the best of %d "
        "turns of %d copies each; ratio: the median of the turns' ratios (lowest-highest)\n",
        ORACULIX_BENCH_LEVEL, kTurns, kCopiesPerTurn);
    bench::PrintLoadAverage();
    std::printf("%-9s %-7s %6s %9s %9s %9s %6s %s\n", "kernel", "picture", "frame", "distance",
                "ours", "memcpy", "ratio", "(range)");
    for (const Picture kind : {Picture::Noise, Picture::Shapes}) {
        const std::vector<std::uint16_t> picture = bench::MakePicture(kind);
        for (const pixel_kernels::CopyKeyedKernel& kernel : pixel_kernels::CopyKeyedKernels()) {
            if (kernel.needs > DetectedCpuLevel()) {
                continue;
            }
            for (const Where& where : places) {
                Placement at(where.frameOffset, where.distance);
                std::memcpy(at.source, picture.data(), kBytes);
                const Figures f = ByTurns(kernel, at);
                std::printf("%-9s %-7s %6zu %9zu %9.0f %9.0f %5.2fx (%.2f-%.2f)\n", kernel.name,
                            kind == Picture::Noise ? "noise" : "shapes", where.frameOffset,
                            where.distance, f.ours, f.memcpy, f.median, f.lowest, f.highest);
            }
        }
    }
    bench::PrintLoadAverage();
    return 0;
}
