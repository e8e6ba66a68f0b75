// The exact blend of one transparency from 0 to 1 through its split words
// (blend_split_words.cpp), 32 pixels a step. With AVX-512BW: per channel two word look-ups in
// registers (one by the frame's value, one by the bitmap's) and an add whose high byte is the
// formula's result. With AVX2 the same from the words' bytes: byte shuffles, and the carry by
// a compare of the ranks. Then the packing by multiply-high. The words of the last few
// transparencies are kept; those that failed their check are never used.
#include <array>
#include <cstring>

#include "skin/pixel_kernels.h"
#include "skin/transparency_cache.h"

#if defined(ORACULIX_X86_KERNELS)
#include <immintrin.h>
#endif

namespace pixel_kernels {

namespace {

// The words as bytes for byte look-ups (AVX2): the whole parts, and the ranks turned so that a
// signed compare bitmap > frame gives the carry: frame 256 - low byte, bitmap the low byte
// (carry where bitmap >= frame, that is where bitmap > frame - 1), each less 128.
struct SplitBytes {
    alignas(32) std::array<std::uint8_t, 32> frame5Whole, frame5Rank, bitmap5Whole, bitmap5Rank;
    alignas(32) std::array<std::uint8_t, 64> frame6Whole, frame6Rank, bitmap6Whole, bitmap6Rank;
};

template <std::size_t kValues>
void ToBytes(const std::array<std::uint16_t, kValues>& frame,
             const std::array<std::uint16_t, kValues>& bitmap,
             std::array<std::uint8_t, kValues>& frameWhole,
             std::array<std::uint8_t, kValues>& frameRank,
             std::array<std::uint8_t, kValues>& bitmapWhole,
             std::array<std::uint8_t, kValues>& bitmapRank) {
    for (std::size_t v = 0; v < kValues; ++v) {
        frameWhole[v] = static_cast<std::uint8_t>(frame[v] >> 8);
        frameRank[v] = static_cast<std::uint8_t>((255 - (frame[v] & 0xFF)) ^ 0x80);
        bitmapWhole[v] = static_cast<std::uint8_t>(bitmap[v] >> 8);
        bitmapRank[v] = static_cast<std::uint8_t>((bitmap[v] & 0xFF) ^ 0x80);
    }
}

// The split words of one transparency, if they passed their check.
struct SplitTables {
    bool exact = false;
    SplitWords words{};
    SplitBytes bytes{};
};

using SplitCache = TransparencyCache<SplitTables, 8>;

SplitCache& Cache() {
    static SplitCache cache;
    return cache;
}

const SplitTables& TablesFor(double transparency) {
    return Cache().For(transparency, [](SplitTables& tables, double t) {
        tables.exact = MakeSplitWords(t, tables.words);
        const SplitWords& w = tables.words;
        SplitBytes& b = tables.bytes;
        ToBytes(w.frame5, w.bitmap5, b.frame5Whole, b.frame5Rank, b.bitmap5Whole, b.bitmap5Rank);
        ToBytes(w.frame6, w.bitmap6, b.frame6Whole, b.frame6Rank, b.bitmap6Whole, b.bitmap6Rank);
    });
}

#if defined(ORACULIX_X86_KERNELS)

// x * 31 / 255 and x * 63 / 255 as the high word of x * factor.
constexpr std::uint32_t kPack5High = 7968;
constexpr std::uint32_t kPack6High = 16192;

constexpr bool PacksExactly(std::uint32_t factor, std::uint32_t times) {
    for (std::uint32_t x = 0; x < 256; ++x) {
        if ((x * factor) >> 16 != x * times / 255) {
            return false;
        }
    }
    return true;
}
static_assert(PacksExactly(kPack5High, 31), "red and blue packing");
static_assert(PacksExactly(kPack6High, 63), "green packing");

// Every row 32 pixels a step; a row's last step loads and stores only its own pixels, under
// a mask, so nothing past the block is read or written. Keyed pixels are left out of the
// store.
ORACULIX_TARGET_AVX512 void SplitAvx512(const SplitTables& tables, const FrameBlock& target,
                                        const std::uint16_t* source, std::ptrdiff_t sourceStride,
                                        std::uint16_t key) {
    const SplitWords& words = tables.words;
    const __m512i frame5 = _mm512_load_si512(words.frame5.data());
    const __m512i bitmap5 = _mm512_load_si512(words.bitmap5.data());
    const __m512i frame6Low = _mm512_load_si512(words.frame6.data());
    const __m512i frame6High = _mm512_load_si512(words.frame6.data() + 32);
    const __m512i bitmap6Low = _mm512_load_si512(words.bitmap6.data());
    const __m512i bitmap6High = _mm512_load_si512(words.bitmap6.data() + 32);
    const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
    const __m512i pack5 = _mm512_set1_epi16(static_cast<short>(kPack5High));
    const __m512i pack6 = _mm512_set1_epi16(static_cast<short>(kPack6High));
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

// A byte table of 32 or 64 entries, as 16-entry quarters in both halves of a register.
template <std::size_t kQuarters>
struct ByteTable {
    __m256i quarter[kQuarters];
};

template <std::size_t kValues>
__attribute__((target("avx2"), always_inline)) inline ByteTable<kValues / 16> Load(
    const std::array<std::uint8_t, kValues>& bytes) {
    ByteTable<kValues / 16> table;
    for (std::size_t q = 0; q < kValues / 16; ++q) {
        table.quarter[q] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data() + 16 * q)));
    }
    return table;
}

// The entries at 32 indices below 64; bit 4 (moved to the top of its byte) picks the
// quarter of 16, then bit 5 the half.
__attribute__((target("avx2"), always_inline)) inline __m256i Look(const ByteTable<2>& table,
                                                                   __m256i index) {
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(table.quarter[0], index),
                              _mm256_shuffle_epi8(table.quarter[1], index),
                              _mm256_slli_epi16(index, 3));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Look(const ByteTable<4>& table,
                                                                   __m256i index) {
    const __m256i bit4 = _mm256_slli_epi16(index, 3);
    const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(table.quarter[0], index),
                                           _mm256_shuffle_epi8(table.quarter[1], index), bit4);
    const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(table.quarter[2], index),
                                            _mm256_shuffle_epi8(table.quarter[3], index), bit4);
    return _mm256_blendv_epi8(low, high, _mm256_slli_epi16(index, 2));
}

template <std::size_t kQuarters>
struct ByteChannel {
    ByteTable<kQuarters> frameWhole, frameRank, bitmapWhole, bitmapRank;
};

// One channel of 32 pixels from its frame and bitmap indices: the whole parts added, plus one
// where the bitmap's rank is above the frame's (the compare gives -1).
template <std::size_t kQuarters>
__attribute__((target("avx2"), always_inline)) inline __m256i Mix(
    const ByteChannel<kQuarters>& channel, __m256i frame, __m256i bitmap) {
    const __m256i carry =
        _mm256_cmpgt_epi8(Look(channel.bitmapRank, bitmap), Look(channel.frameRank, frame));
    return _mm256_sub_epi8(
        _mm256_add_epi8(Look(channel.frameWhole, frame), Look(channel.bitmapWhole, bitmap)), carry);
}

// The channel indices of 32 pixels (two registers of 16) as bytes. The pack interleaves the
// registers' halves; unpacking the bytes to words undoes it.
__attribute__((target("avx2"), always_inline)) inline __m256i Indices(__m256i first, __m256i second,
                                                                      int shift, short mask) {
    const __m256i bits = _mm256_set1_epi16(mask);
    return _mm256_packus_epi16(_mm256_and_si256(_mm256_srli_epi16(first, shift), bits),
                               _mm256_and_si256(_mm256_srli_epi16(second, shift), bits));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Packed(__m256i red, __m256i green,
                                                                     __m256i blue) {
    const __m256i pack5 = _mm256_set1_epi16(static_cast<short>(kPack5High));
    const __m256i pack6 = _mm256_set1_epi16(static_cast<short>(kPack6High));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epu16(red, pack5), 11),
                                           _mm256_slli_epi16(_mm256_mulhi_epu16(green, pack6), 5)),
                           _mm256_mulhi_epu16(blue, pack5));
}

struct ByteChannels {
    ByteChannel<2> redBlue;
    ByteChannel<4> green;
};

__attribute__((target("avx2"), always_inline)) inline __m256i Load16(const std::uint16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// 32 frame pixels blended with 32 bitmap pixels into out; keyed pixels keep the frame's.
__attribute__((target("avx2"), always_inline)) inline void BlendStep32(const ByteChannels& channels,
                                                                       const std::uint16_t* row,
                                                                       const std::uint16_t* pixels,
                                                                       std::uint16_t* out,
                                                                       __m256i keys) {
    const __m256i d[2] = {Load16(row), Load16(row + 16)};
    const __m256i s[2] = {Load16(pixels), Load16(pixels + 16)};
    const __m256i red =
        Mix(channels.redBlue, Indices(d[0], d[1], 11, 0x1F), Indices(s[0], s[1], 11, 0x1F));
    const __m256i green =
        Mix(channels.green, Indices(d[0], d[1], 5, 0x3F), Indices(s[0], s[1], 5, 0x3F));
    const __m256i blue =
        Mix(channels.redBlue, Indices(d[0], d[1], 0, 0x1F), Indices(s[0], s[1], 0, 0x1F));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i blended[2] = {
        Packed(_mm256_unpacklo_epi8(red, zero), _mm256_unpacklo_epi8(green, zero),
               _mm256_unpacklo_epi8(blue, zero)),
        Packed(_mm256_unpackhi_epi8(red, zero), _mm256_unpackhi_epi8(green, zero),
               _mm256_unpackhi_epi8(blue, zero))};
    for (int half = 0; half < 2; ++half) {
        const __m256i keyed = _mm256_cmpeq_epi16(s[half], keys);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * half),
                            _mm256_blendv_epi8(blended[half], d[half], keyed));
    }
}

// Rows of 32 pixels or more: the row's last step is worked out first, from the frame as it
// was, and stored last, so the steps before it may overlap it. Narrower rows go through a
// 32-pixel copy.
ORACULIX_TARGET_AVX2 void SplitAvx2(const SplitTables& tables, const FrameBlock& target,
                                    const std::uint16_t* source, std::ptrdiff_t sourceStride,
                                    std::uint16_t key) {
    const SplitBytes& bytes = tables.bytes;
    const ByteChannels channels = {{Load(bytes.frame5Whole), Load(bytes.frame5Rank),
                                    Load(bytes.bitmap5Whole), Load(bytes.bitmap5Rank)},
                                   {Load(bytes.frame6Whole), Load(bytes.frame6Rank),
                                    Load(bytes.bitmap6Whole), Load(bytes.bitmap6Rank)}};
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    constexpr std::int32_t kStep = 32;
    const std::int32_t last = target.cols - kStep;
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        if (last < 0) {
            const auto bytesOfRow = static_cast<std::size_t>(target.cols) * sizeof *row;
            std::uint16_t frame[kStep] = {}, bitmap[kStep] = {};
            std::memcpy(frame, row, bytesOfRow);
            std::memcpy(bitmap, pixels, bytesOfRow);
            BlendStep32(channels, frame, bitmap, frame, keys);
            std::memcpy(row, frame, bytesOfRow);
            continue;
        }
        std::uint16_t end[kStep];
        BlendStep32(channels, row + last, pixels + last, end, keys);
        for (std::int32_t c = 0; c < last; c += kStep) {
            BlendStep32(channels, row + c, pixels + c, row + c, keys);
        }
        std::memcpy(row + last, end, sizeof end);
    }
}

using Split = void(const SplitTables& tables, const FrameBlock& target, const std::uint16_t* source,
                   std::ptrdiff_t sourceStride, std::uint16_t key);

// Below this many pixels a transparency whose words are not kept is left to the plain loop:
// making them costs about as long as the plain loop takes for this many.
constexpr std::int64_t kPixelsWorthWords = 1024;

template <Split split>
bool BlendSplit(const FrameBlock& target, const std::uint16_t* source, std::ptrdiff_t sourceStride,
                std::uint16_t key, double transparency) {
    if (!(transparency >= 0.0 && transparency <= 1.0)) {
        return false;
    }
    if (std::int64_t{target.cols} * target.rows < kPixelsWorthWords &&
        Cache().Find(transparency) == nullptr) {
        return false;
    }
    const SplitTables& tables = TablesFor(transparency);
    if (!tables.exact) {
        return false;
    }
    split(tables, target, source, sourceStride, key);
    return true;
}

#endif

}  // namespace

#if defined(ORACULIX_X86_KERNELS)

bool BlendSplitAvx512(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    return BlendSplit<SplitAvx512>(target, source, sourceStride, key, transparency);
}

bool BlendSplitAvx2(const FrameBlock& target, const std::uint16_t* source,
                    std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    return BlendSplit<SplitAvx2>(target, source, sourceStride, key, transparency);
}

#endif

bool SplitWordsKept(double transparency) {
    return TablesFor(transparency).exact;
}

}  // namespace pixel_kernels
