// The line fill from the glyphs' ink. Filling glyph after glyph makes each glyph's first
// frame read overlap the store that the glyph before it has just made, which the processor
// cannot forward; here the line's ink is or-ed together first, in blocks of 16 columns
// stored block by block, so that each step of a glyph is eight rows of one block, read and
// written whole. The frame is then read and written once, 16 pixels a step.
#include <cstring>

#include "skin/pixel_kernels.h"

#if defined(ORACULIX_X86_KERNELS)
#include <immintrin.h>
#endif

namespace pixel_kernels {

#if defined(ORACULIX_VECTOR_KERNELS)

namespace {

static_assert(kInkBlock == 16 && kInkRowStep == 8, "a step is eight 16-bit words");
// The line's ink starts kMargin columns before the line, where a glyph starting before it
// puts what is not drawn; block j holds columns 16 j - kMargin to 16 j - kMargin + 15. A glyph
// may end kInkGlyphWidth - 1 columns past the line's last, spilling into one block more, and
// the last step of a row reads one block further.
constexpr std::int32_t kMargin = kInkGlyphWidth;
constexpr std::int32_t kMarginBlocks = kMargin / kInkBlock;
constexpr std::int32_t kLineBlocks = (kMargin + kLineWidth + kInkGlyphWidth) / kInkBlock + 2;

typedef std::uint16_t Words8 __attribute__((vector_size(16)));

// The line's ink: block j, row r at blocks[j * paddedRows + r].
struct LineInk {
    alignas(16) std::uint16_t blocks[kLineBlocks * kLineRows];
    std::int32_t paddedRows;  // the line's rows in whole steps
    // The block of the line's first column.
    const std::uint16_t* First() const { return blocks + kMarginBlocks * paddedRows; }
};

void OrInto(std::uint16_t* at, Words8 words) {
    Words8 old;
    std::memcpy(&old, at, sizeof old);
    old |= words;
    std::memcpy(at, &old, sizeof old);
}

// Each glyph's blocks shifted to its column: what passes a block's end goes to the next.
// The glyphs' rows are read in whole steps, which their ink's padding allows.
void Gather(const InkGlyph* glyphs, std::int32_t count, LineInk& line) {
    const std::int32_t lineRows = line.paddedRows;
    for (std::int32_t i = 0; i < count; ++i) {
        const InkGlyph& glyph = glyphs[i];
        // Never negative with the margin: worked out unsigned, the division is a shift.
        const auto column = static_cast<std::uint32_t>(glyph.column + kMargin);
        const auto shift = static_cast<std::int32_t>(column % kInkBlock);
        const auto blocks = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(glyph.cols) + kInkBlock - 1) / kInkBlock);
        const std::uint16_t* ink = glyph.ink;
        std::uint16_t* at = line.blocks + column / kInkBlock * static_cast<std::uint32_t>(lineRows);
        for (std::int32_t k = 0; k < blocks; ++k, ink += glyph.stride, at += lineRows) {
            for (std::int32_t r = 0; r < glyph.rows; r += kInkRowStep) {
                Words8 words;
                std::memcpy(&words, ink + r, sizeof words);
                OrInto(at + r, words << shift);
                // Shifted in two, so that a shift of 0 moves nothing on.
                OrInto(at + lineRows + r, (words >> 1) >> (15 - shift));
            }
        }
    }
}

// The 16 bits of row r from column at (0 or more) on.
std::uint32_t InkAt(const LineInk& line, std::int32_t r, std::int32_t at) {
    const std::uint16_t* block = line.First() + at / kInkBlock * line.paddedRows + r;
    const std::uint32_t pair = block[0] | std::uint32_t{block[line.paddedRows]} << 16;
    return pair >> (at % kInkBlock) & 0xFFFF;
}

typedef std::uint16_t Pixels8 __attribute__((vector_size(16)));

// 16 frame pixels: those whose bit is set take the colour, the others stay.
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

void FillRows(const FrameBlock& target, const LineInk& line, std::uint16_t color) {
    const Pixels8 colors = Pixels8{} + color;
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        if (target.cols < kInkBlock) {
            const std::uint32_t ink = InkAt(line, r, 0);
            for (std::int32_t c = 0; c < target.cols; ++c) {
                if ((ink >> c & 1) != 0) {
                    row[c] = color;
                }
            }
            continue;
        }
        std::int32_t c = 0;
        for (const std::uint16_t* block = line.First() + r; c + kInkBlock <= target.cols;
             c += kInkBlock, block += line.paddedRows) {
            if (*block != 0) {
                FillStep(row + c, *block, colors);
            }
        }
        // The last step ends at the row's end, over pixels the step before it may have set:
        // setting them again gives the same frame.
        if (c < target.cols) {
            FillStep(row + target.cols - kInkBlock, InkAt(line, r, target.cols - kInkBlock),
                     colors);
        }
    }
}

#if defined(ORACULIX_X86_KERNELS)

// Each step of 32 pixels (two blocks) stores the colour into the pixels of its set bits
// only, the last one's bits cut at the row's end.
ORACULIX_TARGET_AVX512 void FillRowsMasked(const FrameBlock& target, const LineInk& line,
                                           std::uint16_t color) {
    constexpr std::int32_t kStep = 2 * kInkBlock;
    const __m512i colors = _mm512_set1_epi16(static_cast<short>(color));
    const std::int32_t steps = (target.cols + kStep - 1) / kStep;
    const std::ptrdiff_t lineRows = line.paddedRows;
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* block = line.First() + r;
        for (std::int32_t s = 0; s < steps; ++s, block += 2 * lineRows, row += kStep) {
            const std::int32_t left = target.cols - s * kStep;
            const std::uint32_t inside = left >= kStep ? ~0u : (1u << left) - 1;
            const auto ink =
                static_cast<__mmask32>((block[0] | std::uint32_t{block[lineRows]} << 16) & inside);
            _mm512_mask_storeu_epi16(row, ink, colors);
        }
    }
}

#endif

using Fill = void(const FrameBlock&, const LineInk&, std::uint16_t);

template <Fill fill>
void FillLineWith(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                  std::uint16_t color) {
    LineInk line;
    line.paddedRows = (target.rows + kInkRowStep - 1) & -kInkRowStep;
    // Only the blocks the glyphs reach, the one they spill into and the one after it, which
    // the last step of 32 pixels reads.
    std::memset(line.blocks, 0,
                static_cast<std::size_t>(
                    ((kMargin + target.cols + kInkGlyphWidth) / kInkBlock + 2) * line.paddedRows) *
                    sizeof line.blocks[0]);
    Gather(glyphs, count, line);
    fill(target, line, color);
}

}  // namespace

bool FillLineVector(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                    std::uint16_t color) {
    FillLineWith<FillRows>(target, glyphs, count, color);
    return true;
}

#if defined(ORACULIX_X86_KERNELS)

bool FillLineAvx512(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                    std::uint16_t color) {
    FillLineWith<FillRowsMasked>(target, glyphs, count, color);
    return true;
}

#endif

#endif

}  // namespace pixel_kernels
