// The exact blend sixteen pixels a step in doubles: the same IEEE operations as the formula
// (frame * (1 - t) + bitmap * t, each product and the sum rounded to double, no fused
// multiply-add, the fraction dropped), eight doubles per vector with AVX-512 and four with
// AVX2. The 5- and 6-bit channels are widened and packed again by exact integer
// multiply-shifts.
#include <cstring>

#include "skin/pixel_kernels.h"

namespace pixel_kernels {

#if defined(ORACULIX_X86_KERNELS)

namespace {

// v * 255 / 31 and v * 255 / 63, then x * 31 / 255 and x * 63 / 255, as (v * factor) >> shift.
struct MulShift {
    std::uint32_t factor;
    std::uint32_t shift;
};
constexpr MulShift kWiden5Shift{1053, 7};
constexpr MulShift kWiden6Shift{4145, 10};
constexpr MulShift kPack5Shift{249, 11};
constexpr MulShift kPack6Shift{253, 10};

constexpr bool Divides(MulShift form, std::uint32_t count, std::uint32_t times,
                       std::uint32_t divisor) {
    for (std::uint32_t v = 0; v < count; ++v) {
        if ((v * form.factor) >> form.shift != v * times / divisor) {
            return false;
        }
    }
    return true;
}
static_assert(Divides(kWiden5Shift, 32, 255, 31), "red and blue widening");
static_assert(Divides(kWiden6Shift, 64, 255, 63), "green widening");
static_assert(Divides(kPack5Shift, 256, 31, 255), "red and blue packing");
static_assert(Divides(kPack6Shift, 256, 63, 255), "green packing");

constexpr std::int32_t kStep = 16;
typedef std::uint16_t Pixels16 __attribute__((vector_size(2 * kStep)));
typedef std::int32_t Ints16 __attribute__((vector_size(4 * kStep)));
typedef double Doubles16 __attribute__((vector_size(8 * kStep)));

// v * form.factor >> form.shift in every lane.
#define ORACULIX_TIMES(v, form) \
    (((v) * static_cast<std::int32_t>((form).factor)) >> static_cast<std::int32_t>((form).shift))

// Sixteen frame pixels blended with sixteen bitmap pixels into out; keyed lanes keep the
// frame's. For t in 0..1 neither product is negative and the sum stays below 256, so dropping
// the fraction is all the clamping the formula does. (Vectors stay inside the function: one
// of 32 or 64 bytes passed to a function would be passed differently by each variant.)
__attribute__((always_inline)) inline void BlendStep(const std::uint16_t* row,
                                                     const std::uint16_t* pixels,
                                                     std::uint16_t* out, std::uint16_t key,
                                                     double keep, double take) {
    Pixels16 frame, bitmap;
    std::memcpy(&frame, row, sizeof frame);
    std::memcpy(&bitmap, pixels, sizeof bitmap);
    const Ints16 d = __builtin_convertvector(frame, Ints16);
    const Ints16 s = __builtin_convertvector(bitmap, Ints16);
    const Ints16 frame8[3] = {ORACULIX_TIMES(d >> 11, kWiden5Shift),
                              ORACULIX_TIMES(d >> 5 & 0x3F, kWiden6Shift),
                              ORACULIX_TIMES(d & 0x1F, kWiden5Shift)};
    const Ints16 bitmap8[3] = {ORACULIX_TIMES(s >> 11, kWiden5Shift),
                               ORACULIX_TIMES(s >> 5 & 0x3F, kWiden6Shift),
                               ORACULIX_TIMES(s & 0x1F, kWiden5Shift)};
    Ints16 mixed[3];
    for (int channel = 0; channel < 3; ++channel) {
        const Doubles16 value = __builtin_convertvector(frame8[channel], Doubles16) * keep +
                                __builtin_convertvector(bitmap8[channel], Doubles16) * take;
        mixed[channel] = __builtin_convertvector(value, Ints16);
    }
    const Ints16 packed = ORACULIX_TIMES(mixed[0], kPack5Shift) << 11 |
                          ORACULIX_TIMES(mixed[1], kPack6Shift) << 5 |
                          ORACULIX_TIMES(mixed[2], kPack5Shift);
    const Pixels16 blended = __builtin_convertvector(packed, Pixels16);
    const Pixels16 opaque = reinterpret_cast<Pixels16>(bitmap != (Pixels16{} + key));
    const Pixels16 result = (blended & opaque) | (frame & ~opaque);
    std::memcpy(out, &result, sizeof result);
}

#undef ORACULIX_TIMES

// Rows of a step or more: the row's last step is worked out first, from the frame as it
// was, and stored last, so the steps before it may overlap it. Narrower rows go through a
// step-sized copy.
__attribute__((always_inline)) inline void BlendRows(const FrameBlock& target,
                                                     const std::uint16_t* source,
                                                     std::ptrdiff_t sourceStride, std::uint16_t key,
                                                     double transparency) {
    const double keep = 1.0 - transparency;
    const std::int32_t last = target.cols - kStep;
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        if (last < 0) {
            const auto bytes = static_cast<std::size_t>(target.cols) * sizeof *row;
            std::uint16_t frame[kStep] = {}, bitmap[kStep] = {};
            std::memcpy(frame, row, bytes);
            std::memcpy(bitmap, pixels, bytes);
            BlendStep(frame, bitmap, frame, key, keep, transparency);
            std::memcpy(row, frame, bytes);
            continue;
        }
        std::uint16_t end[kStep];
        BlendStep(row + last, pixels + last, end, key, keep, transparency);
        for (std::int32_t c = 0; c < last; c += kStep) {
            BlendStep(row + c, pixels + c, row + c, key, keep, transparency);
        }
        std::memcpy(row + last, end, sizeof end);
    }
}

// For t in 0..1 only: neither product is then negative nor the sum past 255.
bool Blends(double transparency) {
    return transparency >= 0.0 && transparency <= 1.0;
}

}  // namespace

ORACULIX_TARGET_AVX512 bool BlendWideAvx512(const FrameBlock& target, const std::uint16_t* source,
                                            std::ptrdiff_t sourceStride, std::uint16_t key,
                                            double transparency) {
    if (!Blends(transparency)) {
        return false;
    }
    BlendRows(target, source, sourceStride, key, transparency);
    return true;
}

ORACULIX_TARGET_AVX2 bool BlendWideAvx2(const FrameBlock& target, const std::uint16_t* source,
                                        std::ptrdiff_t sourceStride, std::uint16_t key,
                                        double transparency) {
    if (!Blends(transparency)) {
        return false;
    }
    BlendRows(target, source, sourceStride, key, transparency);
    return true;
}

#endif

}  // namespace pixel_kernels
