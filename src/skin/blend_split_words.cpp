// The words of the split blend (blend_split.cpp) for one transparency, and their check.
// Each channel's result R(d, s) = BlendChannel8(d8, s8, t) is written as a(d) + b(s) +
// carry(d, s): a and b the whole parts of d8 * (1 - t) and s8 * t, the carry 0 or 1. The
// carry is whether the two fractions reach 1 together, a threshold, so one rank per frame
// value and one per bitmap value give it as kb(s) >= ka(d). The words a << 8 | (256 - ka)
// and b << 8 | kb then add to the result in their high byte, the carry arriving from the
// low one.
//
// That reasoning only says why the words should work: every set of words is checked against
// the formula for every pair of channel values before it is used. Where the fractions' sums
// round differently at different magnitudes the carries are not quite a threshold; there the
// pairs whose result packs the same either way leave room for other ranks, found by raising
// them until every pair holds.
#include <algorithm>
#include <array>

#include "skin/pixel_kernels.h"

namespace pixel_kernels {

namespace {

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
bool MakeChannel(double transparency, std::array<std::uint16_t, kValues>& frameWords,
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

template <std::uint32_t kValues>
bool ChannelExact(double transparency, const std::array<std::uint16_t, kValues>& frameWords,
                  const std::array<std::uint16_t, kValues>& bitmapWords) {
    Channel<kValues> ch;
    Measure(ch, transparency);
    ch.frameWords = frameWords;
    ch.bitmapWords = bitmapWords;
    return WordsExact(ch);
}

// Outside 0..1 (or not a number) the whole parts may be negative and the formula clamps.
bool Splits(double transparency) {
    return transparency >= 0.0 && transparency <= 1.0;
}

}  // namespace

bool MakeSplitWords(double transparency, SplitWords& words) {
    return Splits(transparency) && MakeChannel<32>(transparency, words.frame5, words.bitmap5) &&
           MakeChannel<64>(transparency, words.frame6, words.bitmap6);
}

bool SplitWordsExact(double transparency, const SplitWords& words) {
    return Splits(transparency) && ChannelExact<32>(transparency, words.frame5, words.bitmap5) &&
           ChannelExact<64>(transparency, words.frame6, words.bitmap6);
}

}  // namespace pixel_kernels
