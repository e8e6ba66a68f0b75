// The fast paths of the colour-keyed copy and the glyph fill: eight pixels per step in the
// compiler's portable vector types (SSE2 on x86-64, NEON on ARM), at any optimisation level.
// Both loops may run over a pixel twice with the same result, so a row's last step is
// placed to end at the row's end, overlapping the step before it, instead of a tail loop.
#include <cstring>

#include "skin/pixel_paths.h"

namespace pixel_paths {

#if defined(__GNUC__) || defined(__clang__)

namespace {

constexpr std::int32_t kLanes = 8;
typedef std::uint16_t Pixels8 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
typedef std::uint64_t Halves __attribute__((vector_size(16)));

Pixels8 Load(const std::uint16_t* at) {
    Pixels8 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void Store(std::uint16_t* at, Pixels8 v) {
    std::memcpy(at, &v, sizeof v);
}

Pixels8 Splat(std::uint16_t value) {
    return Pixels8{} + value;
}

// Lanes of mask (all ones or all zero each) taken from a, the others from b.
Pixels8 Select(Pixels8 mask, Pixels8 a, Pixels8 b) {
    return (a & mask) | (b & ~mask);
}

bool None(Pixels8 mask) {
    const Halves halves = reinterpret_cast<Halves>(mask);
    return (halves[0] | halves[1]) == 0;
}

bool All(Pixels8 mask) {
    const Halves halves = reinterpret_cast<Halves>(mask);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

// Source pixels at column c: opaque ones replace the frame's, keyed ones leave it.
inline void CopyKeyedStep(std::uint16_t* row, const std::uint16_t* pixels, Pixels8 key) {
    const Pixels8 source = Load(pixels);
    const Pixels8 opaque = reinterpret_cast<Pixels8>(source != key);
    Store(row, Select(opaque, source, Load(row)));
}

void FillGlyphStep(std::uint16_t* row, const std::uint8_t* bytes, Bytes8 background,
                   Pixels8 color) {
    Bytes8 source;
    std::memcpy(&source, bytes, sizeof source);
    const Bytes8 ink = reinterpret_cast<Bytes8>(source != background);
    // Each byte of the mask widened to both bytes of its lane.
    const Pixels8 wide = __builtin_convertvector(ink, Pixels8);
    const Pixels8 mask = wide | (wide << 8);
    if (All(mask)) {
        Store(row, color);
    } else if (!None(mask)) {
        Store(row, Select(mask, color, Load(row)));
    }
}

// step(frame, source) on every row in steps of kLanes pixels, the last one ending at the
// row's end. Rows must be at least kLanes pixels wide.
template <typename Source, typename Step>
void InSteps(const FrameBlock& target, const Source* source, std::ptrdiff_t sourceStride,
             Step step) {
    const std::int32_t last = target.cols - kLanes;
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const Source* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < last; c += kLanes) {
            step(row + c, pixels + c);
        }
        step(row + last, pixels + last);
    }
}

}  // namespace

void CopyKeyedFast(const FrameBlock& target, const std::uint16_t* source,
                   std::ptrdiff_t sourceStride, std::uint16_t key) {
    if (target.cols < kLanes) {
        CopyKeyedPlain(target, source, sourceStride, key);
        return;
    }
    const Pixels8 keys = Splat(key);
    InSteps(target, source, sourceStride, [keys](std::uint16_t* row, const std::uint16_t* pixels) {
        CopyKeyedStep(row, pixels, keys);
    });
}

void FillGlyphFast(const FrameBlock& target, const std::uint8_t* source,
                   std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    if (target.cols < kLanes) {
        FillGlyphPlain(target, source, sourceStride, background, color);
        return;
    }
    const Bytes8 backgrounds = Bytes8{} + background;
    const Pixels8 colors = Splat(color);
    InSteps(target, source, sourceStride,
            [backgrounds, colors](std::uint16_t* row, const std::uint8_t* bytes) {
                FillGlyphStep(row, bytes, backgrounds, colors);
            });
}

#else

void CopyKeyedFast(const FrameBlock& target, const std::uint16_t* source,
                   std::ptrdiff_t sourceStride, std::uint16_t key) {
    CopyKeyedPlain(target, source, sourceStride, key);
}

void FillGlyphFast(const FrameBlock& target, const std::uint8_t* source,
                   std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    FillGlyphPlain(target, source, sourceStride, background, color);
}

#endif

}  // namespace pixel_paths
