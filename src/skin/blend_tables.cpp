// The exact blend by table: for one transparency, the packed result of every pair of 5-bit
// channel values (red and blue share it) and of every pair of 6-bit ones (green), each
// computed once by the blend's own formula. A pixel is then three look-ups, bit for bit
// what the formula gives.
#include <array>
#include <cstring>

#include "skin/pixel_paths.h"

namespace pixel_paths {

namespace {

struct BlendTables {
    std::uint64_t transparencyBits = 0;  // the double's bits: every value has its own tables
    bool made = false;
    // Each result already in place in the packed pixel.
    std::array<std::uint16_t, 32 * 32> red{};    // [frame << 5 | bitmap]
    std::array<std::uint16_t, 64 * 64> green{};  // [frame << 6 | bitmap]
    std::array<std::uint16_t, 32 * 32> blue{};   // [frame << 5 | bitmap]
};

constexpr std::size_t kKeptTables = 4;

struct TableCache {
    std::array<BlendTables, kKeptTables> tables;
    std::size_t next = 0;  // the slot the next new transparency takes
};

TableCache& Cache() {
    static TableCache cache;
    return cache;
}

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void Make(BlendTables& tables, double transparency) {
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
    tables.transparencyBits = BitsOf(transparency);
    tables.made = true;
}

BlendTables* Find(double transparency) {
    const std::uint64_t bits = BitsOf(transparency);
    for (BlendTables& tables : Cache().tables) {
        if (tables.made && tables.transparencyBits == bits) {
            return &tables;
        }
    }
    return nullptr;
}

const BlendTables& TablesFor(double transparency) {
    if (BlendTables* kept = Find(transparency)) {
        return *kept;
    }
    TableCache& cache = Cache();
    BlendTables& tables = cache.tables[cache.next];
    cache.next = (cache.next + 1) % kKeptTables;
    Make(tables, transparency);
    return tables;
}

std::uint16_t Blend(const BlendTables& tables, std::uint32_t frame, std::uint32_t bitmap) {
    return static_cast<std::uint16_t>(tables.red[(frame >> 6 & 0x3E0) | bitmap >> 11] |
                                      tables.green[(frame << 1 & 0xFC0) | (bitmap >> 5 & 0x3F)] |
                                      tables.blue[(frame << 5 & 0x3E0) | (bitmap & 0x1F)]);
}

}  // namespace

bool HasBlendTables(double transparency) {
    return Find(transparency) != nullptr;
}

void BlendKeyedTables(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    const BlendTables& tables = TablesFor(transparency);
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            const std::uint16_t pixel = pixels[c];
            const std::uint16_t blended = Blend(tables, row[c], pixel);
            row[c] = pixel != key ? blended : row[c];
        }
    }
}

}  // namespace pixel_paths
