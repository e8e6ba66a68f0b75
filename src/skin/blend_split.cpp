// The exact blend split, for one transparency t from 0 to 1, into a part that depends on the
// frame's channel value only and one that depends on the bitmap's only. Each channel's result
// R(d, s) = BlendChannel8(d8, s8, t) is written as a(d) + b(s) + carry(d, s), a and b the
// whole parts of d8 * (1 - t) and s8 * t, and the carry 0 or 1. The carry is whether the two
// fractions reach 1 together, a threshold: one rank per frame value and one per bitmap value
// give it as kb(s) >= ka(d). The words a << 8 | (256 - ka) and b << 8 | kb then add to the
// result in their high byte, the carry arriving from the low one.
//
// That reasoning only says why the tables should work. They are checked, when made, against
// the formula for every pair of 5-bit (red and blue) and 6-bit (green) channel values; a
// transparency whose tables fail the check is blended by the wide path instead. The pixels
// are then 32 at a time with AVX-512BW: six word look-ups in registers, three adds and the
// packing by multiply-high.
#include <algorithm>
#include <array>
#include <cstring>

#include "skin/pixel_paths.h"

#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define ORACULIX_SPLIT_BLEND 1
#include <immintrin.h>
#endif

namespace pixel_paths {

namespace {

// The split tables of one transparency: the frame's and the bitmap's word for each 5-bit
// value (red and blue share them) and each 6-bit value (green).
struct SplitTables {
    std::uint64_t transparencyBits = 0;  // the double's bits: every value has its own tables
    bool made = false;
    bool exact = false;  // passed the check; otherwise the words are not used
    alignas(64) std::array<std::uint16_t, 32> frame5{};
    alignas(64) std::array<std::uint16_t, 32> bitmap5{};
    alignas(64) std::array<std::uint16_t, 64> frame6{};
    alignas(64) std::array<std::uint16_t, 64> bitmap6{};
};

constexpr std::size_t kKeptSplitTables = 8;

struct SplitCache {
    std::array<SplitTables, kKeptSplitTables> tables;
    std::size_t next = 0;  // the slot the next new transparency takes
};

SplitCache& Cache() {
    static SplitCache cache;
    return cache;
}

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What a carry of 0 and of 1 must be for one pair of channel values.
enum Need : std::uint8_t { kNone = 0, kZero = 1, kOne = 2, kEither = kZero | kOne };

// One channel of kValues values (32 or 64), each widened to 8 bits as v * 255 / (kValues - 1)
// and packed again as x * (kValues - 1) / 255. Pairs are [frame * kValues + bitmap].
template <std::uint32_t kValues>
struct Channel {
    static std::uint32_t Wide(std::uint32_t v) { return v * 255 / (kValues - 1); }
    static std::uint32_t Pack(std::uint32_t x) { return x * (kValues - 1) / 255; }

    std::array<std::uint32_t, kValues> frameWhole, bitmapWhole;
    std::array<std::uint8_t, kValues * kValues> mixed;  // the formula's 8-bit result
    std::array<std::uint8_t, kValues * kValues> need;
    std::array<std::uint16_t, kValues * kValues> carry;  // 1 where mixed is above the wholes
    std::array<std::uint16_t, kValues> frameWords, bitmapWords;
};

// The whole parts and, for every pair, the formula's result and whether it is above the
// whole parts. The formula's own operations: the two products (each the same for
// a whole row or column of pairs) summed and clamped as BlendChannel8 does.
template <std::uint32_t kValues>
void Measure(Channel<kValues>& ch, double transparency) {
    using C = Channel<kValues>;
    std::array<double, kValues> frameProduct, bitmapProduct;
    for (std::uint32_t v = 0; v < kValues; ++v) {
        frameProduct[v] = C::Wide(v) * (1.0 - transparency);
        bitmapProduct[v] = C::Wide(v) * transparency;
        ch.frameWhole[v] = static_cast<std::uint32_t>(frameProduct[v]);
        ch.bitmapWhole[v] = static_cast<std::uint32_t>(bitmapProduct[v]);
    }
    for (std::uint32_t d = 0; d < kValues; ++d) {
        for (std::uint32_t s = 0; s < kValues; ++s) {
            const std::uint32_t mixed = Clamp8(frameProduct[d] + bitmapProduct[s]);
            ch.mixed[d * kValues + s] = static_cast<std::uint8_t>(mixed);
            ch.carry[d * kValues + s] = mixed > ch.frameWhole[d] + ch.bitmapWhole[s] ? 1 : 0;
        }
    }
}

// For every pair, the carries that give the formula's packed result; false where neither does.
template <std::uint32_t kValues>
bool Needs(Channel<kValues>& ch) {
    using C = Channel<kValues>;
    bool found = true;
    for (std::uint32_t d = 0; d < kValues; ++d) {
        for (std::uint32_t s = 0; s < kValues; ++s) {
            const std::uint32_t packed = C::Pack(ch.mixed[d * kValues + s]);
            const std::uint32_t low = ch.frameWhole[d] + ch.bitmapWhole[s];
            // A sum past 255 would run out of the word's high byte.
            const std::uint32_t need = (C::Pack(low) == packed ? kZero : kNone) |
                                       (low < 255 && C::Pack(low + 1) == packed ? kOne : kNone);
            ch.need[d * kValues + s] = static_cast<std::uint8_t>(need);
            found &= need != kNone;
        }
    }
    return found;
}

// Ranks from the carries of the fractions alone. A bitmap value's rank is odd, 2 * its
// carries + 1; a frame value's even, twice the fewest carries among the bitmap values that
// carry with it (256 when none does), so the two never tie. The frame's word holds 256
// minus its rank.
template <std::uint32_t kValues>
void RankByCounts(Channel<kValues>& ch) {
    std::array<std::uint16_t, kValues> carries{};
    for (std::uint32_t d = 0; d < kValues; ++d) {
        for (std::uint32_t s = 0; s < kValues; ++s) {
            carries[s] = static_cast<std::uint16_t>(carries[s] + ch.carry[d * kValues + s]);
        }
    }
    for (std::uint32_t s = 0; s < kValues; ++s) {
        ch.bitmapWords[s] =
            static_cast<std::uint16_t>(ch.bitmapWhole[s] << 8 | (2 * carries[s] + 1));
    }
    for (std::uint32_t d = 0; d < kValues; ++d) {
        std::uint16_t rank = 256;
        for (std::uint32_t s = 0; s < kValues; ++s) {
            const auto rankIf =
                static_cast<std::uint16_t>(ch.carry[d * kValues + s] != 0 ? 2 * carries[s] : 256);
            rank = std::min(rank, rankIf);
        }
        ch.frameWords[d] = static_cast<std::uint16_t>(ch.frameWhole[d] << 8 | (256 - rank));
    }
}

// Ranks where the fractions' carries do not form a threshold (their sums round differently
// at different magnitudes), using the pairs where either carry packs to the same result:
// the least ranks with bitmap >= frame where a pair must carry and frame > bitmap where it
// must not, by raising them until every pair holds. False when no ranks fit in a byte.
template <std::uint32_t kValues>
bool RankByConstraints(Channel<kValues>& ch) {
    std::array<std::uint32_t, kValues> frameRank{}, bitmapRank{};
    bool changed = true;
    for (std::uint32_t pass = 0; changed; ++pass) {
        if (pass > 2 * kValues + 1) {
            return false;  // the pairs contradict each other
        }
        changed = false;
        for (std::uint32_t d = 0; d < kValues; ++d) {
            for (std::uint32_t s = 0; s < kValues; ++s) {
                const std::uint8_t need = ch.need[d * kValues + s];
                if (need == kOne && bitmapRank[s] < frameRank[d]) {
                    bitmapRank[s] = frameRank[d];
                    changed = true;
                } else if (need == kZero && frameRank[d] < bitmapRank[s] + 1) {
                    frameRank[d] = bitmapRank[s] + 1;
                    changed = true;
                }
            }
        }
    }
    // Both raised by one: ranks 1 to 255, the frame's word 256 minus its rank.
    for (std::uint32_t v = 0; v < kValues; ++v) {
        if (frameRank[v] > 254 || bitmapRank[v] > 254) {
            return false;
        }
        ch.bitmapWords[v] =
            static_cast<std::uint16_t>(ch.bitmapWhole[v] << 8 | (bitmapRank[v] + 1));
        ch.frameWords[v] = static_cast<std::uint16_t>(ch.frameWhole[v] << 8 | (255 - frameRank[v]));
    }
    return true;
}

// The check: every pair's words, added in 16 bits as the blend adds them, pack to the
// formula's result. Most pairs give the formula's 8-bit result itself, which is quicker to see.
template <std::uint32_t kValues>
bool WordsExact(const Channel<kValues>& ch) {
    std::uint32_t differing = 0;
    for (std::uint32_t d = 0; d < kValues; ++d) {
        for (std::uint32_t s = 0; s < kValues; ++s) {
            const auto sum = static_cast<std::uint16_t>(ch.frameWords[d] + ch.bitmapWords[s]);
            differing += sum >> 8 != ch.mixed[d * kValues + s] ? 1 : 0;
        }
    }
    if (differing == 0) {
        return true;
    }
    for (std::uint32_t d = 0; d < kValues; ++d) {
        for (std::uint32_t s = 0; s < kValues; ++s) {
            const auto sum = static_cast<std::uint16_t>(ch.frameWords[d] + ch.bitmapWords[s]);
            if (Channel<kValues>::Pack(sum >> 8u) !=
                Channel<kValues>::Pack(ch.mixed[d * kValues + s])) {
                return false;
            }
        }
    }
    return true;
}

template <std::uint32_t kValues>
bool SplitChannel(double transparency, std::array<std::uint16_t, kValues>& frameWords,
                  std::array<std::uint16_t, kValues>& bitmapWords) {
    Channel<kValues> ch;
    Measure(ch, transparency);
    RankByCounts(ch);
    if (!WordsExact(ch) && !(Needs(ch) && RankByConstraints(ch) && WordsExact(ch))) {
        return false;
    }
    frameWords = ch.frameWords;
    bitmapWords = ch.bitmapWords;
    return true;
}

void Make(SplitTables& tables, double transparency) {
    // Outside 0..1 (or not a number) the whole parts may be negative and the formula clamps.
    tables.exact = transparency >= 0.0 && transparency <= 1.0 &&
                   SplitChannel<32>(transparency, tables.frame5, tables.bitmap5) &&
                   SplitChannel<64>(transparency, tables.frame6, tables.bitmap6);
    tables.transparencyBits = BitsOf(transparency);
    tables.made = true;
}

SplitTables* Find(double transparency) {
    const std::uint64_t bits = BitsOf(transparency);
    for (SplitTables& tables : Cache().tables) {
        if (tables.made && tables.transparencyBits == bits) {
            return &tables;
        }
    }
    return nullptr;
}

const SplitTables& TablesFor(double transparency) {
    if (SplitTables* kept = Find(transparency)) {
        return *kept;
    }
    SplitCache& cache = Cache();
    SplitTables& tables = cache.tables[cache.next];
    cache.next = (cache.next + 1) % kKeptSplitTables;
    Make(tables, transparency);
    return tables;
}

#ifdef ORACULIX_SPLIT_BLEND

// x * 31 / 255 and x * 63 / 255 as the high word of x * factor.
constexpr std::uint32_t kPack5 = 7968;
constexpr std::uint32_t kPack6 = 16192;

constexpr bool PacksExactly(std::uint32_t factor, std::uint32_t times) {
    for (std::uint32_t x = 0; x < 256; ++x) {
        if ((x * factor) >> 16 != x * times / 255) {
            return false;
        }
    }
    return true;
}
static_assert(PacksExactly(kPack5, 31), "red and blue packing");
static_assert(PacksExactly(kPack6, 63), "green packing");

// Every row 32 pixels a step; a row's last step loads and stores only its own pixels, under
// a mask, so nothing past the block is read or written. Keyed pixels are left out of the
// store.
__attribute__((target("avx512f,avx512bw"))) void BlendAvx512(const SplitTables& tables,
                                                             const FrameBlock& target,
                                                             const std::uint16_t* source,
                                                             std::ptrdiff_t sourceStride,
                                                             std::uint16_t key) {
    const __m512i frame5 = _mm512_load_si512(tables.frame5.data());
    const __m512i bitmap5 = _mm512_load_si512(tables.bitmap5.data());
    const __m512i frame6Low = _mm512_load_si512(tables.frame6.data());
    const __m512i frame6High = _mm512_load_si512(tables.frame6.data() + 32);
    const __m512i bitmap6Low = _mm512_load_si512(tables.bitmap6.data());
    const __m512i bitmap6High = _mm512_load_si512(tables.bitmap6.data() + 32);
    const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
    const __m512i pack5 = _mm512_set1_epi16(static_cast<short>(kPack5));
    const __m512i pack6 = _mm512_set1_epi16(static_cast<short>(kPack6));
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; c += 32) {
            const std::int32_t left = target.cols - c;
            const __mmask32 inside = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
            const __m512i d = _mm512_maskz_loadu_epi16(inside, row + c);
            const __m512i s = _mm512_maskz_loadu_epi16(inside, pixels + c);
            // Look-ups take the low 5 (vpermw) or 6 (vpermt2w) bits of each index.
            __m512i red =
                _mm512_add_epi16(_mm512_permutexvar_epi16(_mm512_srli_epi16(d, 11), frame5),
                                 _mm512_permutexvar_epi16(_mm512_srli_epi16(s, 11), bitmap5));
            __m512i green = _mm512_add_epi16(
                _mm512_permutex2var_epi16(frame6Low, _mm512_srli_epi16(d, 5), frame6High),
                _mm512_permutex2var_epi16(bitmap6Low, _mm512_srli_epi16(s, 5), bitmap6High));
            __m512i blue = _mm512_add_epi16(_mm512_permutexvar_epi16(d, frame5),
                                            _mm512_permutexvar_epi16(s, bitmap5));
            red = _mm512_slli_epi16(_mm512_mulhi_epu16(_mm512_srli_epi16(red, 8), pack5), 11);
            green = _mm512_slli_epi16(_mm512_mulhi_epu16(_mm512_srli_epi16(green, 8), pack6), 5);
            blue = _mm512_mulhi_epu16(_mm512_srli_epi16(blue, 8), pack5);
            const __m512i blended = _mm512_ternarylogic_epi32(red, green, blue, 0xFE);  // or
            const __mmask32 opaque = _mm512_mask_cmpneq_epi16_mask(inside, s, keys);
            _mm512_mask_storeu_epi16(row + c, opaque, blended);
        }
    }
}

bool HasAvx512Bw() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

// Chosen when the program is loaded.
const bool kSplit = HasAvx512Bw();

#endif

}  // namespace

bool HasSplitBlend() {
#ifdef ORACULIX_SPLIT_BLEND
    return kSplit;
#else
    return false;
#endif
}

bool HasSplitTables(double transparency) {
    return Find(transparency) != nullptr;
}

bool SplitTablesExact(double transparency) {
    return TablesFor(transparency).exact;
}

void BlendKeyedSplit(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    const SplitTables& tables = TablesFor(transparency);
#ifdef ORACULIX_SPLIT_BLEND
    if (kSplit && tables.exact) {
        BlendAvx512(tables, target, source, sourceStride, key);
        return;
    }
#endif
    if (HasWideBlend() && transparency >= 0.0 && transparency <= 1.0) {
        BlendKeyedWide(target, source, sourceStride, key, transparency);
    } else {
        BlendKeyedPlain(target, source, sourceStride, key, transparency);
    }
}

}  // namespace pixel_paths
