// The two ways every pixel loop of pixels.h is written: the plain loop, which states the
// rule one pixel at a time, and the fast path that the public functions take, which must
// give the same frame bit for bit (the tests hold one against the other).
#pragma once

#include <array>
#include <vector>

#include "skin/pixels.h"

namespace pixel_paths {

// The blend's sum of the two products, the fraction dropped, clamped to 0..255 (not a number
// to 0). Written as selects, which a compiler can turn into vector instructions.
inline std::uint32_t Clamp8(double value) {
    const double low = value > 0.0 ? value : 0.0;
    const double clamped = low < 255.0 ? low : 255.0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
}

// One channel of the blend, both values already widened to 8 bits: frame * (1 - t) +
// bitmap * t in double precision, the fraction dropped, clamped to 0..255. Inline, with the
// clamp apart, so that the paths that make tables by it can make them quickly.
inline std::uint32_t BlendChannel8(std::uint32_t frame, std::uint32_t bitmap, double transparency) {
    return Clamp8(frame * (1.0 - transparency) + bitmap * transparency);
}

// Each variant has exactly the parameters of the public loop of pixels.h it stands for.
using CopyKeyed = decltype(CopyPixelsKeyed);
using BlendKeyed = decltype(BlendPixelsKeyed);
using FillGlyph = decltype(FillGlyphPixels);
using FillLine = decltype(FillInkLine);

CopyKeyed CopyKeyedPlain;
BlendKeyed BlendKeyedPlain;
FillGlyph FillGlyphPlain;
FillLine FillLinePlain;

// The keyed copy in the widest steps the processor has: 16 pixels a step with AVX2 (x86-64
// Linux, chosen when the program is loaded), 8 in the compiler's portable vectors otherwise,
// the plain loop where the compiler has no vector types.
CopyKeyed CopyKeyedFast;
// Every variant of the fast copy this processor can run, the one CopyKeyedFast takes first.
struct CopyVariant {
    const char* name;  // "avx2", "baseline" or "plain"
    CopyKeyed* copy;
};
std::vector<CopyVariant> FastCopyVariants();

// Eight pixels at a time where the compiler has vector types (GCC and Clang), the plain
// loop elsewhere.
FillGlyph FillGlyphFast;
// The line's ink or-ed together glyph by glyph, eight rows of a block a step, then each frame
// row filled from it 16 pixels a step: with masked stores where the processor has AVX-512
// (x86-64 Linux), else with the compiler's vector selects, the last step ending at the row's
// end.
FillLine FillLineFast;
// Every variant of the line fill this processor can run, the one FillLineFast takes first.
std::vector<FillLine*> LineFillVariants();

// The blend through tables of every channel pair for one transparency, each entry computed
// by the blend's own formula. Building them costs about as much as blending a few thousand
// pixels, so the tables of the last few transparencies are kept.
BlendKeyed BlendKeyedTables;
// True when the tables of transparency are kept already.
bool HasBlendTables(double transparency);

// The blend sixteen pixels a step in doubles, with the formula's own operations, where the
// processor has AVX-512 or AVX2 (x86-64 Linux). Only for transparencies from 0 to 1, and only
// when HasWideBlend (); the others take the tables or the plain loop.
BlendKeyed BlendKeyedWide;
bool HasWideBlend();
// Every variant of the wide blend this processor can run, the one BlendKeyedWide takes first.
std::vector<BlendKeyed*> WideBlendVariants();

// The blend 32 pixels a step through split tables of the transparency (a frame part, a
// bitmap part and a carry per channel value), where the processor has AVX-512BW or AVX2 (x86-64
// Linux). Making the tables takes about as long as the wide path takes for 8000 pixels, so
// those of the last few transparencies are kept. Each transparency's tables are checked
// against the formula for every channel pair when made; where they fail, and for
// transparencies outside 0..1, BlendKeyedSplit blends by the wide path or the plain loop.
BlendKeyed BlendKeyedSplit;
// The words of one transparency's split tables: for each 5-bit value (red and blue) and
// each 6-bit value (green), a frame word and a bitmap word.
struct SplitWords {
    alignas(64) std::array<std::uint16_t, 32> frame5;
    alignas(64) std::array<std::uint16_t, 32> bitmap5;
    alignas(64) std::array<std::uint16_t, 64> frame6;
    alignas(64) std::array<std::uint16_t, 64> bitmap6;
};
// Makes the words of transparency; false when they fail the check (or transparency is
// outside 0..1), and then they must not be used.
bool MakeSplitWords(double transparency, SplitWords& words);
// The check: true when words give the formula's result for every pair of channel values.
bool SplitWordsExact(double transparency, const SplitWords& words);
bool HasSplitBlend();
// Every variant of the split blend this processor can run (AVX-512BW, AVX2), the one
// BlendKeyedSplit takes first.
std::vector<BlendKeyed*> SplitBlendVariants();
// True when the split tables of transparency are kept already (whether or not they passed).
bool HasSplitTables(double transparency);
// Makes the split tables of transparency unless they are kept; true when they passed.
bool SplitTablesExact(double transparency);

}  // namespace pixel_paths
