// The colour-keyed copy, each step selecting between the source and the frame. A row's
// first and last steps lie at its ends; the steps between are placed on the frame's vector
// boundaries, so that no store straddles two cache lines. (On processors with AVX-512 a
// masked store of 32 pixels that never reads the frame was tried: it ran as fast where the
// frame and the source lay apart in their pages, but lost a quarter to a half where a source
// load's place in its page came just after a frame store's; these 32-byte steps did not.)
#include <cstdint>
#include <cstring>

#include "skin/pixel_kernels.h"

namespace pixel_kernels {

#if defined(ORACULIX_VECTOR_KERNELS)

namespace {

// Rows of Lanes pixels or more, in steps of Lanes pixels: opaque source pixels replace the
// frame's. The steps between a row's first and last are placed on the frame's Lanes * 2 byte
// boundaries, so that none stores across two cache lines. The first and last steps are
// worked out first, from the frame as it was, and stored last: the steps between may
// overlap them, and no load waits on a store that it overlaps in part. (Vectors stay inside
// the function: one of 32 bytes passed to a function would be passed differently by the SSE2
// and the AVX2 variants.)
template <std::int32_t Lanes>
__attribute__((always_inline)) inline void SelectRows(const FrameBlock& target,
                                                      const std::uint16_t* source,
                                                      std::ptrdiff_t sourceStride,
                                                      std::uint16_t key) {
    typedef std::uint16_t Pixels __attribute__((vector_size(2 * Lanes)));
    const Pixels keys = Pixels{} + key;
    std::uint16_t* const frame = target.frame;
    const std::ptrdiff_t stride = target.stride;
    const std::int32_t cols = target.cols;
    const std::int32_t rows = target.rows;
    const std::int32_t last = cols - Lanes;
    for (std::int32_t r = 0; r < rows; ++r) {
        std::uint16_t* row = frame + r * stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        Pixels from, was, first, end;
        std::memcpy(&from, pixels, sizeof from);
        std::memcpy(&was, row, sizeof was);
        first = from == keys ? was : from;
        std::memcpy(&from, pixels + last, sizeof from);
        std::memcpy(&was, row + last, sizeof was);
        end = from == keys ? was : from;
        const auto into =
            static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(row) % sizeof(Pixels) / 2);
        for (std::int32_t c = Lanes - into; c < last; c += Lanes) {
            std::memcpy(&from, pixels + c, sizeof from);
            std::memcpy(&was, row + c, sizeof was);
            was = from == keys ? was : from;
            std::memcpy(row + c, &was, sizeof was);
        }
        std::memcpy(row, &first, sizeof first);
        std::memcpy(row + last, &end, sizeof end);
    }
}

// Lanes pixels a step (16 where a vector holds them, 8 where it does not: the compiler
// would take a wider one apart lane by lane), 8 for rows of 8 to Lanes - 1, the plain loop
// for narrower ones.
template <std::int32_t Lanes>
__attribute__((always_inline)) inline void CopyInSteps(const FrameBlock& target,
                                                       const std::uint16_t* source,
                                                       std::ptrdiff_t sourceStride,
                                                       std::uint16_t key) {
    if (target.cols >= Lanes) {
        SelectRows<Lanes>(target, source, sourceStride, key);
    } else if (target.cols >= 8) {
        SelectRows<8>(target, source, sourceStride, key);
    } else {
        CopyKeyedPlain(target, source, sourceStride, key);
    }
}

}  // namespace

#if defined(ORACULIX_X86_KERNELS)

ORACULIX_TARGET_AVX2 bool CopyKeyedAvx2(const FrameBlock& target, const std::uint16_t* source,
                                        std::ptrdiff_t sourceStride, std::uint16_t key) {
    CopyInSteps<16>(target, source, sourceStride, key);
    return true;
}

#endif

bool CopyKeyedVector(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key) {
    CopyInSteps<8>(target, source, sourceStride, key);
    return true;
}

#endif

}  // namespace pixel_kernels
