#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "skin/pixel_dispatch.h"
#include "skin/pixel_kernels.h"
#include "skin/pixels.h"

namespace {

TEST(Pixels, ToRgb565TruncatesEachChannel) {
    struct Case {
        std::uint32_t color;
        std::uint16_t pixel;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFFFF}, {0xFF00FF, 0xF81F},
        {0x808080, 0x7BEF}, {0xFF0000, 0xF800},
        {0x00FF00, 0x07E0}, {0x0000FF, 0x001F},
        {0x080008, 0x0000}, {0x090009, 0x0801},
        {0x080808, 0x0020}, {0x090909, 0x0841},                // green reaches its first step at 5
        {0x000000, 0x0000}, {0xAB123456, ToRgb565(0x123456)},  // bits 24 to 31 ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToRgb565(c.color), c.pixel) << std::hex << c.color;
    }
}

TEST(Pixels, TheChannelTableGivesToRgb565ForEveryColour) {
    const Rgb565Channels& channels = Rgb565ChannelTable();
    std::uint32_t mismatches = 0;
    std::uint32_t first = 0;
    for (std::uint32_t color = 0; color <= 0xFFFFFF; ++color) {
        const auto fromTable = static_cast<std::uint16_t>(channels.red[color >> 16] |
                                                          channels.green[color >> 8 & 0xFF] |
                                                          channels.blue[color & 0xFF]);
        if (fromTable != ToRgb565(color) && mismatches++ == 0) {
            first = color;
        }
    }
    EXPECT_EQ(mismatches, 0u) << "first at " << std::hex << first;
}

TEST(Pixels, BlendWidensMixesAndPacksAgain) {
    struct Case {
        std::uint16_t frame;
        std::uint16_t bitmap;
        double transparency;
        std::uint16_t result;
    };
    const Case cases[] = {
        {0x0000, 0xFFFF, 0.5, 0x7BEF},
        {0xFFFF, 0xFFFF, 0.5, 0xFFFF},
        {0x0000, 0x8410, 1.0, 0x7BEF},  // 16 of 5 bits comes back as 15
        {0x1234, 0xFFFF, 0.0, 0x0A13},  // the frame too goes to 8 bits and back
        {0xF800, 0x001F, 0.25, 0xB807},
        {0x0000, 0xFFFF, 2.0, 0xFFFF},   // clamped to 255 per channel
        {0x0000, 0xFFFF, -1.0, 0x0000},  // clamped to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendRgb565(c.frame, c.bitmap, c.transparency), c.result)
            << std::hex << c.frame << " " << c.bitmap << " " << c.transparency;
    }
}

TEST(Pixels, LoopsTouchOnlyTheirBlockAndSkipTheKey) {
    std::uint16_t frame[3 * 4];
    std::fill(std::begin(frame), std::end(frame), 0x1111);
    const std::uint16_t source[] = {0xAAAA, 0xF81F, 0xBBBB, 0xCCCC};  // 2 x 2
    CopyPixelsKeyed({frame + 4 + 1, 4, 2, 2}, source, 2, 0xF81F);
    const std::uint16_t expected[] = {0x1111, 0x1111, 0x1111, 0x1111,  //
                                      0x1111, 0xAAAA, 0x1111, 0x1111,  //
                                      0x1111, 0xBBBB, 0xCCCC, 0x1111};
    EXPECT_TRUE(std::equal(std::begin(frame), std::end(frame), std::begin(expected)));

    // A glyph picture stored bottom-up: the source starts at the last stored row.
    const std::uint8_t stored[] = {7, 0, 0, 0, /* top row: */ 0, 7, 0, 0};
    std::uint16_t glyph[2 * 2] = {};
    FillGlyphPixels({glyph, 2, 2, 2}, stored + 4, -4, 0, 0xFFFF);
    EXPECT_EQ(glyph[0], 0x0000);
    EXPECT_EQ(glyph[1], 0xFFFF);
    EXPECT_EQ(glyph[2], 0xFFFF);
    EXPECT_EQ(glyph[3], 0x0000);
}

// --- every kernel against the plain loop -------------------------------------------------------

// The kernels of an operation that this processor runs (the plain loop among them).
template <typename Kernel>
std::vector<Kernel> Runnable(std::span<const Kernel> kernels) {
    std::vector<Kernel> runnable;
    for (const Kernel& kernel : kernels) {
        if (kernel.needs <= DetectedCpuLevel()) {
            runnable.push_back(kernel);
        }
    }
    return runnable;
}

// Kernels are chosen before main: a static object's constructor may draw (the main form is
// one). Each public loop run here, before any test, must have drawn what its plain loop draws.
struct DrawnBeforeMain {
    DrawnBeforeMain() {
        std::uint16_t source[40];
        for (std::uint16_t i = 0; i < 40; ++i) {
            source[i] = static_cast<std::uint16_t>(i % 5 == 0 ? 0xF81F : 0x1234 * i);
        }
        const std::uint8_t bytes[40] = {1, 0, 1, 1, 0, 2, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1};
        std::uint16_t ink[InkWords(20, 1)];
        MakeGlyphInk(bytes, 20, 20, 1, 0, ink);
        const InkGlyph glyph = {ink, InkRows(1), 3, 20, 1};
        CopyPixelsKeyed({copied, 40, 40, 1}, source, 40, 0xF81F);
        BlendPixelsKeyed({blended, 40, 40, 1}, source, 40, 0xF81F, 0.5);
        FillGlyphPixels({filled, 40, 20, 1}, bytes, 20, 0, 0xBEEF);
        FillInkLine({inked, 40, 23, 1}, &glyph, 1, 0xBEEF);
        pixel_kernels::CopyKeyedPlain({plainCopied, 40, 40, 1}, source, 40, 0xF81F);
        pixel_kernels::BlendKeyedPlain({plainBlended, 40, 40, 1}, source, 40, 0xF81F, 0.5);
        pixel_kernels::FillGlyphPlain({plainFilled, 40, 20, 1}, bytes, 20, 0, 0xBEEF);
        pixel_kernels::FillLinePlain({plainInked, 40, 23, 1}, &glyph, 1, 0xBEEF);
    }
    std::uint16_t copied[40] = {}, blended[40] = {}, filled[40] = {}, inked[40] = {};
    std::uint16_t plainCopied[40] = {}, plainBlended[40] = {}, plainFilled[40] = {},
                  plainInked[40] = {};
};
const DrawnBeforeMain kDrawnBeforeMain;

TEST(PixelKernels, LoopsRunFromStaticConstructors) {
    const DrawnBeforeMain& d = kDrawnBeforeMain;
    EXPECT_TRUE(std::equal(std::begin(d.copied), std::end(d.copied), std::begin(d.plainCopied)));
    EXPECT_TRUE(std::equal(std::begin(d.blended), std::end(d.blended), std::begin(d.plainBlended)));
    EXPECT_TRUE(std::equal(std::begin(d.filled), std::end(d.filled), std::begin(d.plainFilled)));
    EXPECT_TRUE(std::equal(std::begin(d.inked), std::end(d.inked), std::begin(d.plainInked)));
    EXPECT_NE(d.inked[3], 0);
}

// Every table ends in the plain loop, which takes every call, and names a level for each
// kernel; a kernel this processor cannot run is named here, so that nothing passes unseen.
TEST(PixelKernels, EveryKernelRunsHereOrIsNamed) {
    std::string notRun;
    const auto check = [&notRun](auto kernels) {
        ASSERT_FALSE(kernels.empty());
        EXPECT_EQ(kernels.back().needs, CpuLevel::kPlain);
        EXPECT_TRUE(std::string(kernels.back().name).ends_with("-plain")) << kernels.back().name;
        for (const auto& kernel : kernels) {
            if (kernel.needs > DetectedCpuLevel()) {
                notRun += std::string(" ") + kernel.name;
            }
        }
    };
    check(pixel_kernels::CopyKeyedKernels());
    check(pixel_kernels::BlendKeyedKernels());
    check(pixel_kernels::FillGlyphKernels());
    check(pixel_kernels::FillLineKernels());
    EXPECT_EQ(RunnableCpuLevels().back(), DetectedCpuLevel());
    if (!notRun.empty()) {
        GTEST_SKIP() << "not run, this processor has " << CpuLevelName(DetectedCpuLevel())
                     << " at most:" << notRun;
    }
}

TEST(PixelKernels, TheChosenLevelFollowsTheScope) {
    const CpuLevel before = ChosenCpuLevel();
    for (CpuLevel level : RunnableCpuLevels()) {
        ScopedCpuLevel scoped(level);
        EXPECT_EQ(ChosenCpuLevel(), level);
        {
            ScopedCpuLevel above(CpuLevel::kAvx512);
            EXPECT_EQ(ChosenCpuLevel(), DetectedCpuLevel());
        }
        EXPECT_EQ(ChosenCpuLevel(), level);
    }
    EXPECT_EQ(ChosenCpuLevel(), before);
}

// ORACULIX_CPU against what the processor runs, and the warning that names the program.
TEST(PixelKernels, TheSettingChoosesAtMostTheDetectedLevel) {
    const std::string vector = CpuLevelName(CpuLevel::kVector);
    struct Case {
        const char* setting;
        CpuLevel detected;
        CpuLevel chosen;
        std::string warning;  // after the program's name
    };
    const Case cases[] = {
        {nullptr, CpuLevel::kAvx2, CpuLevel::kAvx2, ""},
        {"", CpuLevel::kVector, CpuLevel::kVector, ""},
        {"plain", CpuLevel::kAvx512, CpuLevel::kPlain, ""},
        {"avx2", CpuLevel::kAvx2, CpuLevel::kAvx2, ""},
        {"avx512", CpuLevel::kAvx2, CpuLevel::kAvx2,
         ": ORACULIX_CPU=avx512: this processor has avx2 at most\n"},
        {"AVX2", CpuLevel::kAvx512, CpuLevel::kAvx512,
         ": ORACULIX_CPU=AVX2 is none of plain, " + vector + ", avx2, avx512; using avx512\n"},
        {"fast", CpuLevel::kPlain, CpuLevel::kPlain,
         ": ORACULIX_CPU=fast is none of plain, " + vector + ", avx2, avx512; using plain\n"},
    };
    const char* const before = ProgramName();
    for (const char* program : {"oraculix", "oraculix-skin"}) {
        SetProgramName(program);
        for (const Case& c : cases) {
            const char* shown = c.setting != nullptr ? c.setting : "(unset)";
            std::string warning = "left from before";
            EXPECT_EQ(LevelForSetting(c.setting, c.detected, warning), c.chosen) << shown;
            EXPECT_EQ(warning, c.warning.empty() ? "" : program + c.warning)
                << program << " " << shown;
        }
    }
    SetProgramName(before);
    EXPECT_STREQ(before, "oraculix");  // what the program is called when it names nothing
}

// A frame and a source of random pixels, both with room around the block so that a path
// that writes or reads past its block shows in the frame or trips the sanitizer's bounds.
struct Blocks {
    Blocks(std::int32_t cols, std::int32_t rows, std::int32_t offset, std::uint32_t seed)
        : frameStride(std::max(64, cols + offset + 8)),
          frame(static_cast<std::size_t>((rows + 2) * frameStride)),
          source(static_cast<std::size_t>(rows * (cols + offset))),
          bytes(source.size()),
          target{frame.data() + frameStride + offset, frameStride, cols, rows},
          sourceStride(cols + offset) {
        std::mt19937 random(seed);
        for (std::uint16_t& pixel : frame) {
            pixel = static_cast<std::uint16_t>(random());
        }
        for (std::size_t i = 0; i < source.size(); ++i) {
            source[i] = static_cast<std::uint16_t>(random());
            bytes[i] = static_cast<std::uint8_t>(random() % 3);
        }
    }
    std::int32_t frameStride;
    std::vector<std::uint16_t> frame;
    std::vector<std::uint16_t> source;
    std::vector<std::uint8_t> bytes;
    FrameBlock target;
    std::ptrdiff_t sourceStride;
};

struct Shape {
    std::int32_t cols;
    std::int32_t rows;
    std::int32_t offset;  // of the block in the frame row and in the source row
};

// Narrower than one step, one step, a step and a pixel, and longer rows, at every alignment.
std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (std::int32_t cols : {1, 2, 7, 8, 9, 15, 16, 17, 31, 40}) {
        for (std::int32_t offset = 0; offset < 8; ++offset) {
            shapes.push_back({cols, 3, offset});
        }
    }
    return shapes;
}

// A keyed copy of cols x rows starting offset pixels into a frame row, rows frameStride
// apart, with random pixels all around the block so that a write outside it shows. The
// source's storage ends where its last row ends, so a read past it trips the sanitizer.
struct CopyBlocks {
    CopyBlocks(std::int32_t cols, std::int32_t rows, std::int32_t offset, std::uint16_t key,
               std::uint32_t seed)
        : frameStride(cols + offset + 5),
          sourceStride(cols + 3),
          frame(static_cast<std::size_t>((rows + 2) * frameStride)),
          source(static_cast<std::size_t>((rows - 1) * sourceStride + cols + offset)) {
        target = {frame.data() + frameStride + offset, frameStride, cols, rows};
        first = source.data() + offset;
        std::mt19937 random(seed);
        for (std::uint16_t& pixel : frame) {
            pixel = static_cast<std::uint16_t>(random());
        }
        // Random pixels, a quarter of them the key and some one bit away from it. The first
        // row has the key in its first and last columns, the last row opaque pixels there,
        // and the middle row a run of keys through its middle.
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                const auto draw = static_cast<std::uint32_t>(random());
                const bool edge = c == 0 || c == cols - 1;
                auto pixel = static_cast<std::uint16_t>(draw >> 8);
                if ((draw % 4 == 0 || (edge && r == 0) ||
                     (r == 1 && c >= cols / 3 && c < 2 * cols / 3)) &&
                    !(edge && r == rows - 1)) {
                    pixel = key;
                } else if (draw % 8 == 1 || pixel == key) {
                    pixel = static_cast<std::uint16_t>(key ^ (1u << (draw >> 4) % 16));
                }
                at(r, c) = pixel;
            }
        }
    }
    std::uint16_t& at(std::int32_t r, std::int32_t c) {
        return source[static_cast<std::size_t>(first - source.data() + r * sourceStride + c)];
    }
    std::ptrdiff_t frameStride;
    std::ptrdiff_t sourceStride;
    std::vector<std::uint16_t> frame;
    std::vector<std::uint16_t> source;
    const std::uint16_t* first = nullptr;
    FrameBlock target{};
};

TEST(PixelKernels, EveryKeyedCopyMatchesThePlainLoop) {
    // Rows of 1 to 70 pixels: narrower than every step, whole steps of 8, 16 and 32 and every
    // length of a row's last step, at 32 alignments of the frame and of the source.
    for (const pixel_kernels::CopyKeyedKernel& kernel :
         Runnable(pixel_kernels::CopyKeyedKernels())) {
        std::uint32_t seed = 1;
        for (std::int32_t cols = 1; cols <= 70; ++cols) {
            for (std::int32_t offset = 0; offset < 32; ++offset) {
                for (std::uint16_t key :
                     {std::uint16_t{0x0000}, std::uint16_t{0xF81F}, std::uint16_t{0xFFFF}}) {
                    CopyBlocks plain(cols, 3, offset, key, seed);
                    CopyBlocks fast(cols, 3, offset, key, seed++);
                    pixel_kernels::CopyKeyedPlain(plain.target, plain.first, plain.sourceStride,
                                                  key);
                    ASSERT_TRUE(kernel.run(fast.target, fast.first, fast.sourceStride, key));
                    ASSERT_EQ(plain.frame, fast.frame)
                        << kernel.name << ": " << cols << " columns at " << offset << ", key "
                        << key;
                }
            }
        }
    }
}

TEST(PixelKernels, GlyphFillMatchesThePlainLoopAlsoBottomUp) {
    for (const pixel_kernels::FillGlyphKernel& kernel :
         Runnable(pixel_kernels::FillGlyphKernels())) {
        std::uint32_t seed = 1;
        for (const Shape& shape : Shapes()) {
            for (bool bottomUp : {false, true}) {
                Blocks plain(shape.cols, shape.rows, shape.offset, seed);
                Blocks fast(shape.cols, shape.rows, shape.offset, seed++);
                const std::ptrdiff_t stride = bottomUp ? -plain.sourceStride : plain.sourceStride;
                const std::size_t start =
                    bottomUp ? static_cast<std::size_t>((shape.rows - 1) * plain.sourceStride) : 0;
                pixel_kernels::FillGlyphPlain(plain.target, plain.bytes.data() + start, stride, 1,
                                              0xBEEF);
                EXPECT_TRUE(kernel.run(fast.target, fast.bytes.data() + start, stride, 1, 0xBEEF));
                EXPECT_EQ(plain.frame, fast.frame)
                    << kernel.name << ": " << shape.cols << " columns at " << shape.offset;
            }
        }
    }
}

// A line of glyphs filled at once from their ink, by every kernel the processor runs, equals
// its glyphs filled one by one from their bytes, each cut to the line: glyphs may start
// before the line, end past it and be drawn from a row of their ink other than the first.
TEST(PixelKernels, GlyphLineMatchesItsGlyphsFilledOneByOne) {
    constexpr std::int32_t kPictureWidth = 48, kPictureRows = kLineRows;
    constexpr std::ptrdiff_t kFrameStride = kLineWidth + 24;
    struct Glyph {
        std::int32_t column;
        std::int32_t cols;
        std::int32_t rows;
        std::int32_t sourceColumn;
    };
    struct Case {
        const char* name;
        std::int32_t cols;
        std::int32_t rows;
        std::vector<Glyph> glyphs;
        std::int32_t above = 0;  // the glyphs' rows above the line
    };
    std::vector<Glyph> narrow, wide;  // 1 to 16 and 17 to 32 side by side, rows 1 to 7
    for (std::int32_t cols = 1, column = 0; cols <= kInkBlock; column += cols++) {
        narrow.push_back({column, cols, 1 + cols % 7, cols});
    }
    for (std::int32_t cols = kInkBlock + 1, column = 0; cols <= kInkGlyphWidth; column += cols++) {
        wide.push_back({column, cols, 1 + cols % 7, kPictureWidth - cols - cols % 5});
    }
    const Case cases[] = {
        {"widths 1 to 16 side by side", 136, 7, narrow},
        {"widths 17 to 32 side by side", 392, 7, wide},
        {"across the blocks of the line's ink",
         kLineWidth,
         5,
         {{0, 16, 5, 0},
          {57, 9, 5, 3},
          {60, 16, 4, 20},
          {120, 15, 5, 1},
          {127, 3, 2, 7},
          {250, 13, 5, 9},
          {447, 16, 5, 2},
          {465, 31, 5, 17},
          {480, 32, 5, 16},
          {496, 16, 5, 24}}},
        {"overlapping, one column shared, rows differing",
         40,
         kLineRows,
         {{0, 10, 3, 0}, {4, 12, kLineRows, 5}, {4, 2, 9, 30}, {15, 16, 1, 11}, {31, 9, 20, 2}}},
        {"rows not a whole number of steps",
         70,
         61,
         {{0, 32, 61, 16}, {30, 17, 9, 0}, {50, 20, 57, 28}, {69, 1, 8, 47}}},
        {"in any order", 60, 12, {{40, 20, 12, 3}, {0, 18, 9, 30}, {17, 25, 11, 7}, {3, 5, 12, 0}}},
        {"a line narrower than a step", 5, 3, {{0, 2, 3, 0}, {2, 3, 2, 6}}},
        {"a step and a pixel", 17, 2, {{0, 9, 2, 4}, {9, 8, 1, 13}}},
        {"a step less a pixel", 15, 9, {{0, 15, 9, 33}}},
        {"no glyphs", 20, 4, {}},
        {"cut at both ends",
         40,
         5,
         {{-5, 16, 5, 0}, {-31, 32, 4, 10}, {10, 12, 5, 3}, {30, 20, 5, 7}, {39, 32, 3, 1}}},
        {"from their fourth row",
         50,
         6,
         {{0, 20, 6, 0}, {18, 9, 2, 30}, {-7, 17, 6, 20}, {45, 16, 1, 2}},
         3},
        {"from their fourteenth row, narrower than a step",
         9,
         3,
         {{-3, 7, 3, 1}, {5, 12, 2, 20}, {-20, 21, 3, 27}},
         13},
    };
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        for (bool bottomUp : {false, true}) {
            std::mt19937 random(seed++);
            std::vector<std::uint8_t> picture(kPictureWidth * kPictureRows);
            for (std::uint8_t& byte : picture) {
                byte = static_cast<std::uint8_t>(random() % 3);
            }
            const std::ptrdiff_t stride = bottomUp ? -kPictureWidth : kPictureWidth;
            const std::uint8_t* rowZero =
                picture.data() + (bottomUp ? (kPictureRows - 1) * kPictureWidth : 0);
            std::vector<std::vector<std::uint16_t>> inks;
            std::vector<InkGlyph> glyphs;
            for (const Glyph& g : c.glyphs) {
                inks.emplace_back(static_cast<std::size_t>(InkWords(g.cols, c.above + g.rows)));
                MakeGlyphInk(rowZero + g.sourceColumn, stride, g.cols, c.above + g.rows, 1,
                             inks.back().data());
            }
            for (std::size_t k = 0; k < c.glyphs.size(); ++k) {
                const Glyph& g = c.glyphs[k];
                glyphs.push_back({inks[k].data() + c.above, InkRows(c.above + g.rows), g.column,
                                  g.cols, g.rows});
            }
            std::vector<std::uint16_t> expected(
                static_cast<std::size_t>(kFrameStride * (c.rows + 2)));
            for (std::uint16_t& pixel : expected) {
                pixel = static_cast<std::uint16_t>(random());
            }
            const std::vector<std::uint16_t> before = expected;
            for (const Glyph& g : c.glyphs) {
                const std::int32_t first = std::max(0, -g.column);
                const std::int32_t end = std::min(g.cols, c.cols - g.column);
                pixel_kernels::FillGlyphPlain(
                    {expected.data() + kFrameStride + 8 + g.column + first, kFrameStride,
                     end - first, g.rows},
                    rowZero + c.above * stride + g.sourceColumn + first, stride, 1, 0xBEEF);
            }
            for (const pixel_kernels::FillLineKernel& kernel :
                 Runnable(pixel_kernels::FillLineKernels())) {
                std::vector<std::uint16_t> frame = before;
                EXPECT_TRUE(
                    kernel.run({frame.data() + kFrameStride + 8, kFrameStride, c.cols, c.rows},
                               glyphs.data(), static_cast<std::int32_t>(glyphs.size()), 0xBEEF));
                EXPECT_EQ(expected, frame)
                    << c.name << (bottomUp ? ", bottom-up" : ", top-down") << ", " << kernel.name;
            }
        }
    }
}

// Every transparency a skin can give (0 to 100 percent, and percentages outside that range
// that the rules leave open but that must still give the formula's result), including the
// clamped ones and values that are not numbers.
std::vector<double> Transparencies() {
    std::vector<double> values;
    for (int percent = 0; percent <= 100; ++percent) {
        values.push_back(percent * 0.01);
    }
    for (double odd : {-1.0, -0.5, 1.01, 1.5, 2.0, 1e300, -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        values.push_back(odd);
    }
    return values;
}

// Doubles whose products and sums are awkward to split: the tiniest, those next to 0 and to
// 1, fractions that are not binary, and 0.3, whose carries round differently at different
// magnitudes (its split needs the second way of ranking).
std::vector<double> AwkwardTransparencies() {
    return {5e-324,     1e-17,     0x1p-53,   1.0 - 0x1p-53, std::nextafter(1.0, 0.0),
            0.1,        1.0 / 3.0, 2.0 / 3.0, 0.3,           3.0 / 7.0,
            5.0 / 11.0, 0.999};
}

TEST(PixelKernels, EveryBlendEqualsTheFormulaForEveryChannelPair) {
    // Pixel i carries channel value i in green and i % 32 in red and blue, so 64 x 64 pixel
    // pairs hold every pair of 5-bit and of 6-bit channel values.
    std::vector<std::uint16_t> frame(64 * 64);
    std::vector<std::uint16_t> bitmap(64 * 64);
    for (std::uint16_t d = 0; d < 64; ++d) {
        for (std::uint16_t s = 0; s < 64; ++s) {
            frame[d * 64u + s] =
                static_cast<std::uint16_t>((d % 32) << 11 | d << 5 | (31 - d % 32));
            bitmap[d * 64u + s] =
                static_cast<std::uint16_t>((s % 32) << 11 | s << 5 | (31 - s % 32));
        }
    }
    const std::uint16_t key = 0x0001;  // no pixel above has it
    std::vector<double> values = Transparencies();
    for (double t : AwkwardTransparencies()) {
        values.push_back(t);
    }
    for (const pixel_kernels::BlendKeyedKernel& kernel :
         Runnable(pixel_kernels::BlendKeyedKernels())) {
        for (double t : values) {
            std::vector<std::uint16_t> blended = frame;
            const bool taken = kernel.run({blended.data(), 64, 64, 64}, bitmap.data(), 64, key, t);
            const bool inside = t >= 0.0 && t <= 1.0;
            // Every kernel takes every transparency from 0 to 1 at this size; the split kernels
            // decline the others, and leave the frame as it was.
            EXPECT_TRUE(taken || !inside) << kernel.name << " declined " << t;
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < frame.size(); ++i) {
                const std::uint16_t want = taken ? BlendRgb565(frame[i], bitmap[i], t) : frame[i];
                wrong += blended[i] != want ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0u) << kernel.name << " at " << t;
        }
    }
    // Every transparency from 0 to 1 here splits; the others never do.
    for (double t : values) {
        EXPECT_EQ(pixel_kernels::SplitWordsKept(t), t >= 0.0 && t <= 1.0) << t;
    }
}

// The check of the split words refuses words that would give a wrong result for some pair.
TEST(PixelKernels, SplitWordsCheckRefusesSpoiledWords) {
    using Words = pixel_kernels::SplitWords;
    struct Case {
        const char* name;
        void (*spoil)(Words&);
    };
    const Case cases[] = {
        {"a frame whole part one up", [](Words& w) { w.frame5[31] += 0x100; }},
        {"a bitmap whole part one down", [](Words& w) { w.bitmap6[40] -= 0x100; }},
        {"a green frame value carrying with every bitmap value",
         [](Words& w) { w.frame6[20] |= 0xFF; }},
        {"no carries at all",
         [](Words& w) {
             for (std::uint16_t& word : w.bitmap5) {
                 word &= 0xFF00;
             }
             for (std::uint16_t& word : w.bitmap6) {
                 word &= 0xFF00;
             }
         }},
        {"every frame rank one down, tying the bitmap ranks one below",
         [](Words& w) {
             for (std::uint16_t& word : w.frame5) {
                 word = static_cast<std::uint16_t>(word + ((word & 0xFF) != 0xFF ? 1 : 0));
             }
             for (std::uint16_t& word : w.frame6) {
                 word = static_cast<std::uint16_t>(word + ((word & 0xFF) != 0xFF ? 1 : 0));
             }
         }},
    };
    for (double t : {0.3, 0.37, 0.71}) {
        Words words{};
        ASSERT_TRUE(pixel_kernels::MakeSplitWords(t, words)) << t;
        EXPECT_TRUE(pixel_kernels::SplitWordsExact(t, words)) << t;
        for (const Case& c : cases) {
            Words spoiled = words;
            c.spoil(spoiled);
            EXPECT_FALSE(pixel_kernels::SplitWordsExact(t, spoiled)) << c.name << " at " << t;
        }
    }
    Words words{};
    for (double t : {-0.25, 1.25, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(pixel_kernels::MakeSplitWords(t, words)) << t;
        EXPECT_FALSE(pixel_kernels::SplitWordsExact(t, words)) << t;
    }
}

// Rows of 1 to 70 pixels at 16 alignments: narrower than a step of the split blend (32),
// whole steps and every length of the last step. The split words of each transparency are
// made first, so that no kernel declines for the block's size.
TEST(PixelKernels, EveryBlendMatchesThePlainLoopOnKeysWidthsAndAlignments) {
    std::uint32_t seed = 1;
    for (double t : {0.0, 0.01, 0.3, 0.37, 0.5, 0.99, 1.0}) {
        ASSERT_TRUE(pixel_kernels::SplitWordsKept(t));
        for (const pixel_kernels::BlendKeyedKernel& kernel :
             Runnable(pixel_kernels::BlendKeyedKernels())) {
            for (std::int32_t cols = 1; cols <= 70; ++cols) {
                for (std::int32_t offset = 0; offset < 16; ++offset) {
                    Blocks plain(cols, 3, offset, seed);
                    Blocks fast(cols, 3, offset, seed++);
                    const std::uint16_t key = plain.source[0];
                    // Keys in the first column of the first row, in the last and every third
                    // column of the second row and in a run through the middle third of the
                    // last; the other rows' ends are blended.
                    for (std::int32_t r = 0; r < 3; ++r) {
                        for (std::int32_t c = 0; c < cols; ++c) {
                            if ((r == 0 && c == 0) || (r == 1 && (c == cols - 1 || c % 3 == 0)) ||
                                (r == 2 && c >= cols / 3 && c < 2 * cols / 3)) {
                                const auto at =
                                    static_cast<std::size_t>(r * plain.sourceStride + c);
                                plain.source[at] = key;
                                fast.source[at] = key;
                            }
                        }
                    }
                    pixel_kernels::BlendKeyedPlain(plain.target, plain.source.data(),
                                                   plain.sourceStride, key, t);
                    ASSERT_TRUE(
                        kernel.run(fast.target, fast.source.data(), fast.sourceStride, key, t))
                        << kernel.name;
                    ASSERT_EQ(plain.frame, fast.frame)
                        << kernel.name << ": " << cols << " columns at " << offset
                        << ", transparency " << t;
                }
            }
        }
    }
}

// The public loops at every level this processor runs, as a program forced by ORACULIX_CPU
// would run them: a small block whose split words are not made yet, a large one that makes
// them, then the small one again; transparencies outside 0..1 end at the plain loop.
TEST(PixelKernels, PublicLoopsAtEveryLevelGiveThePlainFrames) {
    for (CpuLevel level : RunnableCpuLevels()) {
        ScopedCpuLevel scoped(level);
        std::uint32_t seed = 100;
        for (double t :
             {0.4321 + static_cast<double>(level) * 0.001, -0.5, 1.5, 1e300,
              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
            for (std::int32_t cols : {4, 64, 240, 4}) {
                Blocks viaPublic(cols, 40, 1, seed);
                Blocks plain(cols, 40, 1, seed++);
                BlendPixelsKeyed(viaPublic.target, viaPublic.source.data(), viaPublic.sourceStride,
                                 0, t);
                pixel_kernels::BlendKeyedPlain(plain.target, plain.source.data(),
                                               plain.sourceStride, 0, t);
                EXPECT_EQ(viaPublic.frame, plain.frame)
                    << CpuLevelName(level) << ": " << cols << " columns, transparency " << t;
            }
        }
        for (const Shape& shape : Shapes()) {
            Blocks viaPublic(shape.cols, shape.rows, shape.offset, seed);
            Blocks plain(shape.cols, shape.rows, shape.offset, seed++);
            const std::uint16_t key = plain.source[1];
            CopyPixelsKeyed(viaPublic.target, viaPublic.source.data(), viaPublic.sourceStride, key);
            pixel_kernels::CopyKeyedPlain(plain.target, plain.source.data(), plain.sourceStride,
                                          key);
            FillGlyphPixels(viaPublic.target, viaPublic.bytes.data(), viaPublic.sourceStride, 1,
                            0xBEEF);
            pixel_kernels::FillGlyphPlain(plain.target, plain.bytes.data(), plain.sourceStride, 1,
                                          0xBEEF);
            EXPECT_EQ(viaPublic.frame, plain.frame)
                << CpuLevelName(level) << ": " << shape.cols << " columns at " << shape.offset;
        }
    }
}

}  // namespace
