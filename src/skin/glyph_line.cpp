// The fast path of a line of glyphs. Filling glyph after glyph makes each glyph's first
// frame read overlap the store that the glyph before it has just made, which the processor
// cannot forward; here each row of the line is gathered first, as one bit per column, and
// the frame row is then read and written once, 16 pixels a step.
#include <cstring>

#include "skin/pixel_paths.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel_paths {

#if (defined(__GNUC__) || defined(__clang__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

namespace {

constexpr std::int32_t kStep = 16;
static_assert(kLineGlyphWidth <= kStep, "a glyph row is read in one step");
// A row of the line's bits: bit 16 + c of the bytes (little-endian) stands for column c; the
// 16 bits in front take what a glyph read back from its picture row's end reads before its
// own bytes, and the room after the last column takes 8-byte accesses at any byte.
constexpr std::int32_t kPad = 16;
constexpr std::int32_t kRowBytes = (kPad + kLineWidth) / 8 + 16;

typedef std::uint16_t Pixels8 __attribute__((vector_size(16)));

// One bit per byte of the kStep bytes at bytes: set where the byte is the background.
std::uint32_t PaperBits(const std::uint8_t* bytes, std::uint8_t background) {
#if defined(__SSE2__)
    const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i paper = _mm_cmpeq_epi8(row, _mm_set1_epi8(static_cast<char>(background)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(paper));
#else
    std::uint32_t paper = 0;
    for (std::int32_t i = 0; i < kStep; ++i) {
        paper |= static_cast<std::uint32_t>(bytes[i] == background) << i;
    }
    return paper;
#endif
}

// kStep frame pixels: those whose bit is set take the colour, the others stay.
inline void FillStep(std::uint16_t* row, std::uint32_t ink, Pixels8 color) {
    const Pixels8 low = {1, 2, 4, 8, 16, 32, 64, 128};
    const Pixels8 high = low << 8;
    const Pixels8 spread = Pixels8{} + static_cast<std::uint16_t>(ink);
    const Pixels8 inkLow = reinterpret_cast<Pixels8>((spread & low) != 0);
    const Pixels8 inkHigh = reinterpret_cast<Pixels8>((spread & high) != 0);
    Pixels8 first, second;
    std::memcpy(&first, row, sizeof first);
    std::memcpy(&second, row + 8, sizeof second);
    first = (color & inkLow) | (first & ~inkLow);
    second = (color & inkHigh) | (second & ~inkHigh);
    std::memcpy(row, &first, sizeof first);
    std::memcpy(row + 8, &second, sizeof second);
}

// The kStep bits of a row from column at on.
std::uint32_t BitsAt(const std::uint8_t* bits, std::int32_t at) {
    std::uint32_t word;
    std::memcpy(&word, bits + (kPad + at) / 8, sizeof word);
    return word >> ((kPad + at) % 8) & 0xFFFF;
}

// Every row of every glyph, glyph after glyph: each glyph's width and place are worked out
// once, and the rows it or-s into lie far enough apart that a store is done before the next
// glyph reads the same bytes.
void Gather(const LineGlyph* glyphs, std::int32_t count, std::ptrdiff_t sourceStride,
            std::uint8_t background, std::uint8_t (*bits)[kRowBytes]) {
    for (std::int32_t i = 0; i < count; ++i) {
        const LineGlyph& glyph = glyphs[i];
        const std::uint8_t* bytes = glyph.source - glyph.readBack;
        const std::uint32_t mask = ((std::uint32_t{1} << glyph.cols) - 1) << glyph.readBack;
        const std::int32_t at = kPad + glyph.column - glyph.readBack;
        const std::int32_t shift = at % 8;
        for (std::int32_t r = 0; r < glyph.rows; ++r, bytes += sourceStride) {
            const std::uint64_t ink = (PaperBits(bytes, background) & mask) ^ mask;
            std::uint64_t word;
            std::memcpy(&word, bits[r] + at / 8, sizeof word);
            word |= ink << shift;
            std::memcpy(bits[r] + at / 8, &word, sizeof word);
        }
    }
}

// One frame row filled from its bits.
void FillRow(std::uint16_t* row, std::int32_t cols, const std::uint8_t* bits, std::uint16_t color,
             Pixels8 colors) {
    if (cols < kStep) {
        const std::uint32_t ink = BitsAt(bits, 0);
        for (std::int32_t c = 0; c < cols; ++c) {
            if ((ink >> c & 1) != 0) {
                row[c] = color;
            }
        }
        return;
    }
    std::int32_t c = 0;
    for (; c + kStep <= cols; c += kStep) {
        std::uint16_t ink;
        std::memcpy(&ink, bits + (kPad + c) / 8, sizeof ink);
        if (ink != 0) {
            FillStep(row + c, ink, colors);
        }
    }
    // The last step ends at the row's end, over pixels the step before it may have set:
    // setting them again gives the same frame.
    if (c < cols) {
        FillStep(row + cols - kStep, BitsAt(bits, cols - kStep), colors);
    }
}

}  // namespace

void FillLineFast(const FrameBlock& target, const LineGlyph* glyphs, std::int32_t count,
                  std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    if (target.rows > kLineRows) {
        FillLinePlain(target, glyphs, count, sourceStride, background, color);
        return;
    }
    const Pixels8 colors = Pixels8{} + color;
    std::uint8_t bits[kLineRows][kRowBytes];
    std::memset(bits, 0, static_cast<std::size_t>(target.rows) * sizeof bits[0]);
    Gather(glyphs, count, sourceStride, background, bits);
    for (std::int32_t r = 0; r < target.rows; ++r) {
        FillRow(target.frame + r * target.stride, target.cols, bits[r], color, colors);
    }
}

#else

void FillLineFast(const FrameBlock& target, const LineGlyph* glyphs, std::int32_t count,
                  std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    FillLinePlain(target, glyphs, count, sourceStride, background, color);
}

#endif

}  // namespace pixel_paths
