// The exact blend of one transparency from 0 to 1 through its split words
// (blend_split_words.cpp), 32 pixels a step with AVX-512BW: per channel two word look-ups in
// registers (one by the frame's value, one by the bitmap's), an add whose high byte is the
// formula's result, and the packing by multiply-high. The words of the last few
// transparencies are kept; those that failed their check are never used.
#include "skin/pixel_paths.h"
#include "skin/transparency_cache.h"

#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define ORACULIX_SPLIT_BLEND 1
#include <immintrin.h>
#endif

namespace pixel_paths {

namespace {

// The split words of one transparency, if they passed their check.
struct SplitTables {
    bool exact = false;
    SplitWords words{};
};

using SplitCache = TransparencyCache<SplitTables, 8>;

SplitCache& Cache() {
    static SplitCache cache;
    return cache;
}

const SplitTables& TablesFor(double transparency) {
    return Cache().For(transparency, [](SplitTables& tables, double t) {
        tables.exact = MakeSplitWords(t, tables.words);
    });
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
__attribute__((target("avx512f,avx512bw"))) void BlendAvx512(const SplitWords& words,
                                                             const FrameBlock& target,
                                                             const std::uint16_t* source,
                                                             std::ptrdiff_t sourceStride,
                                                             std::uint16_t key) {
    const __m512i frame5 = _mm512_load_si512(words.frame5.data());
    const __m512i bitmap5 = _mm512_load_si512(words.bitmap5.data());
    const __m512i frame6Low = _mm512_load_si512(words.frame6.data());
    const __m512i frame6High = _mm512_load_si512(words.frame6.data() + 32);
    const __m512i bitmap6Low = _mm512_load_si512(words.bitmap6.data());
    const __m512i bitmap6High = _mm512_load_si512(words.bitmap6.data() + 32);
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
    return Cache().Find(transparency) != nullptr;
}

bool SplitTablesExact(double transparency) {
    return TablesFor(transparency).exact;
}

void BlendKeyedSplit(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    const SplitTables& tables = TablesFor(transparency);
#ifdef ORACULIX_SPLIT_BLEND
    if (kSplit && tables.exact) {
        BlendAvx512(tables.words, target, source, sourceStride, key);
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
