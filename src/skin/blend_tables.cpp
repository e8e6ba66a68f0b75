// The exact blend by table: for one transparency, the packed result of every pair of 5-bit
// channel values (red and blue share it) and of every pair of 6-bit ones (green), each
// computed once by the blend's own formula. A pixel is then three look-ups, bit for bit
// what the formula gives.
#include <array>

#include "skin/pixel_kernels.h"
#include "skin/transparency_cache.h"

namespace pixel_kernels {

namespace {

struct Tables {
    // Each result already in place in the packed pixel.
    std::array<std::uint16_t, 32 * 32> red{};    // [frame << 5 | bitmap]
    std::array<std::uint16_t, 64 * 64> green{};  // [frame << 6 | bitmap]
    std::array<std::uint16_t, 32 * 32> blue{};   // [frame << 5 | bitmap]
};

using TableCache = TransparencyCache<Tables, 4>;

TableCache& Cache() {
    static TableCache cache;
    return cache;
}

void Make(Tables& tables, double transparency) {
    for (std::uint32_t frame = 0; frame < 32; ++frame) {
        for (std::uint32_t bitmap = 0; bitmap < 32; ++bitmap) {
            const std::uint32_t mixed =
                BlendChannel8(frame * 255 / 31, bitmap * 255 / 31, transparency);
            const std::uint32_t packed = mixed * 31 / 255;
            tables.red[frame << 5 | bitmap] = static_cast<std::uint16_t>(packed << 11);
            tables.blue[frame << 5 | bitmap] = static_cast<std::uint16_t>(packed);
        }
    }
    for (std::uint32_t frame = 0; frame < 64; ++frame) {
        for (std::uint32_t bitmap = 0; bitmap < 64; ++bitmap) {
            const std::uint32_t mixed =
                BlendChannel8(frame * 255 / 63, bitmap * 255 / 63, transparency);
            tables.green[frame << 6 | bitmap] = static_cast<std::uint16_t>(mixed * 63 / 255 << 5);
        }
    }
}

const Tables& TablesFor(double transparency) {
    return Cache().For(transparency, Make);
}

std::uint16_t Blend(const Tables& tables, std::uint32_t frame, std::uint32_t bitmap) {
    return static_cast<std::uint16_t>(tables.red[(frame >> 6 & 0x3E0) | bitmap >> 11] |
                                      tables.green[(frame << 1 & 0xFC0) | (bitmap >> 5 & 0x3F)] |
                                      tables.blue[(frame << 5 & 0x3E0) | (bitmap & 0x1F)]);
}

// Below this many pixels a transparency whose tables are not kept is left to the plain
// loop: making the tables would cost more than they save.
constexpr std::int64_t kPixelsWorthTables = 2048;

}  // namespace

bool HasBlendTables(double transparency) {
    return Cache().Find(transparency) != nullptr;
}

bool BlendTables(const FrameBlock& target, const std::uint16_t* source, std::ptrdiff_t sourceStride,
                 std::uint16_t key, double transparency) {
    if (std::int64_t{target.cols} * target.rows < kPixelsWorthTables &&
        !HasBlendTables(transparency)) {
        return false;
    }
    const Tables& tables = TablesFor(transparency);
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            const std::uint16_t pixel = pixels[c];
            const std::uint16_t blended = Blend(tables, row[c], pixel);
            row[c] = pixel != key ? blended : row[c];
        }
    }
    return true;
}

}  // namespace pixel_kernels
