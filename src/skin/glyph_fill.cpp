// The glyph fill from the picture's bytes, eight pixels a step in the compiler's portable
// vectors (SSE2 on x86-64, NEON on aarch64), at any optimisation level. The fill may run over a
// pixel twice with the same result, so a row's last step is placed to end at the row's end,
// overlapping the step before it, instead of a tail loop.
#include <cstring>

#include "skin/pixel_kernels.h"

namespace pixel_kernels {

#if defined(ORACULIX_VECTOR_KERNELS)

namespace {

constexpr std::int32_t kLanes = 8;
typedef std::uint16_t Pixels8 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
// Half steps, for glyphs 4 to 7 pixels wide.
constexpr std::int32_t kHalfLanes = 4;
typedef std::uint16_t Pixels4 __attribute__((vector_size(8)));
typedef std::uint8_t Bytes4 __attribute__((vector_size(4)));

Pixels8 Splat(std::uint16_t value) {
    return Pixels8{} + value;
}

// Glyph bytes that are not the background give the text colour, the others the frame's own
// pixel. Written for 8 or 4 lanes (Pixels of 16-bit lanes, Bytes of as many bytes).
template <typename Pixels, typename Bytes>
inline Pixels GlyphOver(Pixels frame, const std::uint8_t* bytes, Pixels background, Pixels color) {
    Bytes source;
    std::memcpy(&source, bytes, sizeof source);
    // Compared as 16-bit lanes, so that the mask needs no widening.
    const Pixels paper =
        reinterpret_cast<Pixels>(__builtin_convertvector(source, Pixels) == background);
    return (frame & paper) | (color & ~paper);
}

template <typename Pixels, typename Bytes>
inline void FillGlyphStep(std::uint16_t* row, const std::uint8_t* bytes, Pixels background,
                          Pixels color) {
    Pixels frame;
    std::memcpy(&frame, row, sizeof frame);
    frame = GlyphOver<Pixels, Bytes>(frame, bytes, background, color);
    std::memcpy(row, &frame, sizeof frame);
}

// A glyph one to two steps wide: per row a step at its start and one ending at its end. Both
// read the frame before either writes it: a read of what a store just wrote in part would
// wait for the store.
template <typename Pixels, typename Bytes>
void FillGlyphInTwoSteps(const FrameBlock& target, const std::uint8_t* source,
                         std::ptrdiff_t sourceStride, std::uint8_t background,
                         std::uint16_t color) {
    const Pixels backgrounds = Pixels{} + background;
    const Pixels colors = Pixels{} + color;
    const std::int32_t last = target.cols - static_cast<std::int32_t>(sizeof(Bytes));
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint8_t* bytes = source + r * sourceStride;
        Pixels first, second;
        std::memcpy(&first, row, sizeof first);
        std::memcpy(&second, row + last, sizeof second);
        first = GlyphOver<Pixels, Bytes>(first, bytes, backgrounds, colors);
        second = GlyphOver<Pixels, Bytes>(second, bytes + last, backgrounds, colors);
        std::memcpy(row, &first, sizeof first);
        std::memcpy(row + last, &second, sizeof second);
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

bool FillGlyphVector(const FrameBlock& target, const std::uint8_t* source,
                     std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    if (target.cols < kHalfLanes) {
        return FillGlyphPlain(target, source, sourceStride, background, color);
    }
    if (target.cols <= kLanes) {
        FillGlyphInTwoSteps<Pixels4, Bytes4>(target, source, sourceStride, background, color);
        return true;
    }
    if (target.cols <= 2 * kLanes) {
        FillGlyphInTwoSteps<Pixels8, Bytes8>(target, source, sourceStride, background, color);
        return true;
    }
    const Pixels8 backgrounds = Splat(background);
    const Pixels8 colors = Splat(color);
    InSteps(target, source, sourceStride,
            [backgrounds, colors](std::uint16_t* row, const std::uint8_t* bytes) {
                FillGlyphStep<Pixels8, Bytes8>(row, bytes, backgrounds, colors);
            });
    return true;
}

#endif

}  // namespace pixel_kernels
