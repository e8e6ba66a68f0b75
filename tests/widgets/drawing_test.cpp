#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin/font.h"
#include "skin/pixels.h"
#include "skin/resources.h"
#include "support/skin_files.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

using namespace testing_support;

constexpr std::int32_t kWidth = 32;
constexpr std::int32_t kHeight = 12;
constexpr std::uint16_t kBack = 0x1111;
constexpr std::uint16_t kGuardValue = 0x5A5A;
constexpr std::size_t kGuard = 64;

HBitmap MakeBitmap(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> pixels) {
    HBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pitch = width * 2;
    bitmap.planes = 1;
    EXPECT_TRUE(bitmap.pixels.Allocate(pixels.size()));
    std::copy(pixels.begin(), pixels.end(), bitmap.pixels.begin());
    return bitmap;
}

// 0x100 + column + 0x20 * row: distinct, never 0 (the default colour key).
std::vector<std::uint16_t> Numbered(std::int32_t width, std::int32_t height) {
    std::vector<std::uint16_t> pixels;
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t c = 0; c < width; ++c) {
            pixels.push_back(static_cast<std::uint16_t>(0x100 + c + 0x20 * r));
        }
    }
    return pixels;
}

// A font picture of 8-bit palette indices, kept bottom-up as the device loads it.
struct FontPicture {
    FontPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::uint8_t background = 0)
        : width(pictureWidth),
          height(pictureHeight),
          stride((pictureWidth + 3) / 4 * 4),
          bytes(static_cast<std::size_t>(stride * height), background) {}
    void Set(std::int32_t column, std::int32_t row, std::uint8_t index) {
        bytes[static_cast<std::size_t>((height - 1 - row) * stride + column)] = index;
    }
    std::vector<std::uint8_t> TopDown() const {
        std::vector<std::uint8_t> rows;
        for (std::int32_t r = 0; r < height; ++r) {
            for (std::int32_t c = 0; c < width; ++c) {
                rows.push_back(bytes[static_cast<std::size_t>((height - 1 - r) * stride + c)]);
            }
        }
        return rows;
    }
    std::int32_t width;
    std::int32_t height;
    std::int32_t stride;
    std::vector<std::uint8_t> bytes;
};

// What a font's description and metrics files say: its type, cell size, background index and,
// for a Floating font, the rectangles of the codes it has.
struct FontFiles {
    FontType type = FontType::Fixed;
    std::int32_t width = 8;
    std::int32_t height = 13;
    std::uint8_t background = 0;
    std::vector<std::pair<std::int32_t, Rect>> glyphs = {};
};

// A 32 x 12 frame with guard cells on both sides, and a root form covering it.
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        storage.assign(kGuard + kWidth * kHeight + kGuard, kGuardValue);
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        Place(root, nullptr, 0, 0, kWidth, kHeight);
        root.rootState.pixels = Frame();
        resources.SetFolder(folder.Folder());
    }

    void TearDown() override {
        const auto guardIntact = [](std::uint16_t v) { return v == kGuardValue; };
        EXPECT_TRUE(std::all_of(storage.begin(), storage.begin() + kGuard, guardIntact));
        EXPECT_TRUE(std::all_of(storage.end() - kGuard, storage.end(), guardIntact));
    }

    std::uint16_t* Frame() { return storage.data() + kGuard; }
    std::uint16_t At(std::int32_t x, std::int32_t y) { return Frame()[y * kWidth + x]; }
    std::vector<std::uint16_t> Row(std::int32_t y, std::int32_t from, std::int32_t to) {
        return std::vector<std::uint16_t>(Frame() + y * kWidth + from,
                                          Frame() + y * kWidth + to + 1);
    }
    bool Untouched() {
        return std::all_of(Frame(), Frame() + kWidth * kHeight,
                           [](std::uint16_t v) { return v == kBack; });
    }

    void Place(HWidget& widget, HWidget* parent, std::int32_t x, std::int32_t y, std::int32_t w,
               std::int32_t h) {
        if (parent != nullptr) {
            widget.AttachTo(parent);
        }
        widget.x = x;
        widget.y = y;
        widget.width = w;
        widget.height = h;
        widget.displayParams = {kWidth, kHeight, 0, 1};
        widget.SetResources(&resources);
    }

    std::int32_t AddBitmap(std::int32_t width, std::int32_t height,
                           const std::vector<std::uint32_t>& colors) {
        // A new name each time: the list shares the bitmap of a name it loaded before.
        const std::string name = "b" + std::to_string(bitmapsAdded++) + ".bmp";
        const std::string path = folder.Write(name, BmpTrueColor(width, height, colors));
        return resources.LoadBitmap(path.c_str());
    }

    // Loads into font a font of the picture and the files, written as a skin's.
    void LoadFont(const FontFiles& files, const FontPicture& picture, const std::string& name,
                  HFont& font) {
        folder.Write(name + ".bmp", BmpIndexed(picture.width, picture.height, picture.TopDown()));
        const std::string background = "backgroundColor=" + std::to_string(files.background) + "\n";
        if (files.type == FontType::Fixed) {
            folder.Write(name + ".ini",
                         "[GENERAL]\nfontType=fixed\nwidth=" + std::to_string(files.width) +
                             "\nheight=" + std::to_string(files.height) + "\n" + background);
        } else {
            std::vector<Rect> records(255, Rect{0, 0, 0, 0});
            for (const auto& [code, rect] : files.glyphs) {
                records[static_cast<std::size_t>(code - 1)] = rect;
            }
            folder.Write(name + ".ini", "[GENERAL]\nfontType=floating\n" + background);
            folder.Write(name + ".rcs", RcsFile(255, records));
        }
        ASSERT_EQ(font.Load(folder.Path(name + ".ini").c_str()), 0) << name;
    }

    // DrawString of text at (x, y) in a child cut by its parent, with or without a clip, gives
    // the frame of its glyphs drawn one by one with DrawGlyph.
    void ExpectTextIsItsGlyphs(const HFont& font, const char* text, std::int32_t x, std::int32_t y,
                               bool clipped, const std::string& label,
                               const Rect& clip = {6, 2, 25, 6}) {
        HWidget parent, line;
        Place(parent, &root, 1, 1, 28, 9);
        Place(line, &parent, 2, 1, 40, 8);
        line.AddFont(&font);
        const Rect* given = clipped ? &clip : nullptr;
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        line.DrawString(text, x, y, 0xFF8000, given);
        const std::vector<std::uint16_t> asLine(Frame(), Frame() + kWidth * kHeight);
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        std::uint32_t advance = 0;
        for (const char* at = text; *at != '\0'; ++at) {
            const Rect g = font.GlyphRect(static_cast<unsigned char>(*at));
            line.DrawGlyph(&font, g.left, g.top, g.right, g.bottom,
                           x + static_cast<std::int32_t>(advance), y, 0xFF8000, given);
            advance += static_cast<std::uint32_t>(g.right - g.left + 1);
        }
        EXPECT_EQ(asLine, std::vector<std::uint16_t>(Frame(), Frame() + kWidth * kHeight))
            << label << ": " << text << " at " << x << ", " << y << (clipped ? " clipped" : "");
        EXPECT_FALSE(Untouched()) << label << ": " << text;
    }

    int bitmapsAdded = 0;
    std::vector<std::uint16_t> storage;
    TempFolder folder;
    HResources resources;
    HForm root{nullptr, 0, nullptr};
};

TEST_F(Drawing, BitmapAndGlyphCutAtTheLeftKeepTheirPlaces) {
    std::vector<std::uint32_t> colors;
    for (std::uint32_t c = 0; c < 10; ++c) {
        colors.push_back((c + 1) << 19);  // red steps 1 to 10
    }
    const std::int32_t index = AddBitmap(10, 1, colors);
    ASSERT_GE(index, 0);
    root.DrawBitmap(index, -4, 0);
    std::vector<std::uint16_t> shown;
    for (std::uint32_t c = 4; c < 10; ++c) {
        shown.push_back(ToRgb565(colors[c]));
    }
    shown.push_back(kBack);
    EXPECT_EQ(Row(0, 0, 6), shown);

    FontPicture picture(10, 1);
    picture.Set(4, 0, 1);
    picture.Set(6, 0, 1);
    picture.Set(9, 0, 1);
    HFont font;
    LoadFont({}, picture, "cut", font);
    root.DrawGlyph(&font, 0, 0, 9, 0, -4, 1, 0xFFFFFF, nullptr);
    EXPECT_EQ(Row(1, 0, 6),
              (std::vector<std::uint16_t>{0xFFFF, kBack, 0xFFFF, kBack, kBack, 0xFFFF, kBack}));
}

TEST_F(Drawing, OnlyTheDirectParentCuts) {
    HWidget parent, child, grandchild;
    Place(parent, &root, 2, 2, 6, 4);       // screen columns 2 to 7
    Place(child, &parent, 4, 0, 8, 3);      // 6 to 13: sticks out of its parent
    Place(grandchild, &child, 1, 0, 4, 2);  // 7 to 10: outside the grandparent, inside its parent
    const std::int32_t a = AddBitmap(8, 3, std::vector<std::uint32_t>(24, 0xFF0000));
    const std::int32_t b = AddBitmap(6, 3, std::vector<std::uint32_t>(18, 0x0000FF));
    child.DrawBitmap(a, 0, 0);
    EXPECT_EQ(Row(2, 5, 9), (std::vector<std::uint16_t>{kBack, 0xF800, 0xF800, kBack, kBack}));
    grandchild.DrawBitmap(b, 0, 0);  // 6 x 3 cut to the grandchild's own 4 x 2
    EXPECT_EQ(Row(3, 6, 12),
              (std::vector<std::uint16_t>{0xF800, 0x001F, 0x001F, 0x001F, 0x001F, kBack, kBack}));
    EXPECT_EQ(At(7, 4), 0xF800);
    EXPECT_EQ(At(7, 5), kBack);
}

TEST_F(Drawing, AGivenClipReplacesTheWidgetsOwnRectangle) {
    HWidget widget;
    Place(widget, &root, 2, 2, 3, 3);
    const std::int32_t index = AddBitmap(6, 1, std::vector<std::uint32_t>(6, 0xFFFFFF));
    const Rect wide = {0, 0, kWidth - 1, kHeight - 1};
    widget.DrawBitmapPart(index, 0, 0, 5, 0, 0, 0, &wide);
    EXPECT_EQ(Row(2, 1, 8), (std::vector<std::uint16_t>{kBack, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                        0xFFFF, 0xFFFF, kBack}));
    const Rect narrow = {3, 0, 4, 20};
    widget.DrawBitmapPart(index, 0, 0, 5, 0, 0, 1, &narrow);
    EXPECT_EQ(Row(3, 1, 6),
              (std::vector<std::uint16_t>{kBack, kBack, 0xFFFF, 0xFFFF, kBack, kBack}));
}

TEST_F(Drawing, SourceRectanglesAreLimitedToThePictureAndFrame) {
    const HBitmap bitmap = MakeBitmap(10, 2, Numbered(10, 2));
    struct Case {
        const char* what;
        Rect source;
        std::int32_t x, y;
        std::int32_t firstColumn, lastColumn, row;  // where the source row lands
        std::int32_t sourceColumn, sourceRow;       // the first pixel drawn
    };
    const Case cases[] = {
        {"inner part", {2, 1, 4, 1}, 0, 0, 0, 2, 0, 2, 1},
        {"reaching past both sides", {-2, 0, 12, 0}, 5, 0, 7, 16, 0, 0, 0},
        {"off the frame's left", {0, 0, 9, 0}, -3, 0, 0, 6, 0, 3, 0},
        {"off the frame's right", {0, 1, 9, 1}, 28, 0, 28, 31, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        root.width = 1000;  // wider than the frame: the frame still limits
        root.BlitBitmap(&bitmap, c.source.left, c.source.top, c.source.right, c.source.bottom, c.x,
                        c.y, nullptr);
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= c.firstColumn && x <= c.lastColumn;
            const std::uint16_t expected =
                inside ? bitmap.pixels[static_cast<std::size_t>(c.sourceRow * 10 + c.sourceColumn +
                                                                x - c.firstColumn)]
                       : kBack;
            ASSERT_EQ(At(x, c.row), expected) << c.what << " column " << x;
        }
    }
    std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
    root.BlitBitmap(&bitmap, 5, 0, 4, 1, 0, 0, nullptr);      // right left of left
    root.BlitBitmap(&bitmap, 20, 20, 30, 30, 0, 0, nullptr);  // wholly outside the picture
    root.BlitBitmap(&bitmap, 0, 0, 9, 1, 0x7FFFFFF0, 0x7FFFFFF0, nullptr);
    root.BlitBitmap(&bitmap, 0, 0, 9, 1, -0x7FFFFFF0, 0, nullptr);
    EXPECT_TRUE(Untouched());
}

TEST_F(Drawing, ColourKeyAndBlend) {
    struct Case {
        std::uint32_t transparentColor;
        double transparency;
        std::uint16_t frame;
        std::uint16_t bitmap;
        std::uint16_t result;
    };
    const Case cases[] = {
        {0xFF00FF, 0.0, kBack, 0xF81F, kBack},
        {0xFF04FF, 0.0, kBack, 0xF81F, kBack},  // a key that converts to the same RGB565
        {0xFF00FF, 0.0, kBack, 0x1234, 0x1234},
        {0x000000, 0.0, kBack, 0x0000, kBack},
        {0x000000, 0.0, kBack, 0x0001, 0x0001},
        {0xFF00FF, 0.5, 0x0000, 0xFFFF, 0x7BEF},
        {0xFF00FF, 0.5, 0xFFFF, 0xFFFF, 0xFFFF},
        {0xFF00FF, 1.0, 0x0000, 0x8410, 0x7BEF},
        {0xFF00FF, 0.5, kBack, 0xF81F, kBack},  // the key holds when blending too
    };
    for (const Case& c : cases) {
        Frame()[0] = c.frame;
        root.transparentColor = c.transparentColor;
        root.transparency = c.transparency;
        const HBitmap bitmap = MakeBitmap(1, 1, {c.bitmap});
        root.BlitBitmap(&bitmap, 0, 0, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(At(0, 0), c.result) << std::hex << c.transparentColor << " " << c.bitmap;
    }
}

TEST_F(Drawing, MissingBitmapsDrawNothing) {
    const std::int32_t index = AddBitmap(2, 2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    root.DrawBitmap(-1, 0, 0);
    root.DrawBitmap(index + 1, 0, 0);
    root.DrawBitmapPart(-1, 0, 0, 1, 1, 0, 0, nullptr);
    root.BlitBitmap(nullptr, 0, 0, 1, 1, 0, 0, nullptr);
    HForm loose{nullptr, 0, nullptr};
    loose.rootState.pixels = Frame();
    loose.displayParams = {kWidth, kHeight, 0, 1};
    loose.width = kWidth;
    loose.height = kHeight;
    EXPECT_EQ(loose.GetBitmap(index), nullptr);  // no bitmap list
    loose.DrawBitmap(index, 0, 0);
    EXPECT_TRUE(Untouched());
    EXPECT_NE(root.GetBitmap(index), nullptr);
    EXPECT_EQ(root.GetBitmap(index + 1), nullptr);
}

TEST_F(Drawing, FixedFontTextInOneColour) {
    FontPicture picture(128, 32);  // 16 x 16 cells of 8 x 2
    for (std::int32_t code = 0; code < 256; ++code) {
        picture.Set(code % 16 * 8, code / 16 * 2, code == 'b' ? 200 : 1);  // any index but 0
    }
    HFont font;
    LoadFont({FontType::Fixed, 8, 2, 0}, picture, "fixed", font);
    EXPECT_EQ(root.GetFont(), nullptr);
    root.DrawString("abc", 1, 0, 0xFFFFFF, nullptr);  // no font: nothing
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(root.AddFont(nullptr), -1);
    ASSERT_EQ(root.AddFont(&font), 0);
    root.transparentColor = 0xFFFFFF;  // text ignores the key and the blend
    root.transparency = 0.5;
    root.DrawString("", 1, 0, 0xFFFFFF, nullptr);
    EXPECT_TRUE(Untouched());
    root.DrawString("abc", 1, 2, 0xFFFFFF, nullptr);
    for (std::int32_t x = 0; x < kWidth; ++x) {
        const bool glyph = x == 1 || x == 9 || x == 17;
        EXPECT_EQ(At(x, 2), glyph ? 0xFFFF : kBack) << x;
        EXPECT_EQ(At(x, 3), kBack) << x;
    }
}

TEST_F(Drawing, FloatingGlyphsSitSideBySideAndStayInsideThePicture) {
    FontPicture picture(4, 2, 255);
    for (std::int32_t c = 0; c < 4; ++c) {
        picture.Set(c, 0, static_cast<std::uint8_t>(c == 2 ? 255 : 9));  // 255: background
    }
    // Three wide with its third column background; one wide; reaching outside the picture.
    HFont font;
    LoadFont({FontType::Floating,
              0,
              0,
              255,
              {{65, {0, 0, 2, 1}},        // A
               {66, {3, 0, 3, 1}},        // B
               {67, {-2, 0, 1000, 0}}}},  // C
             picture, "floating", font);
    root.AddFont(&font);
    root.DrawString("ABA", 0, 0, 0x00FF00, nullptr);
    EXPECT_EQ(Row(0, 0, 5),
              (std::vector<std::uint16_t>{0x07E0, 0x07E0, kBack, 0x07E0, 0x07E0, 0x07E0}));
    root.DrawString("C", 0, 1, 0x0000FF, nullptr);
    EXPECT_EQ(Row(1, 0, 6),
              (std::vector<std::uint16_t>{kBack, kBack, 0x001F, 0x001F, kBack, 0x001F, kBack}));
    root.DrawGlyph(&font, 100, 100, 110, 110, 0, 5, 0xFFFFFF, nullptr);
    EXPECT_EQ(Row(5, 0, kWidth - 1), std::vector<std::uint16_t>(kWidth, kBack));
}

TEST_F(Drawing, TheFirstFontAddedIsTheOneInUse) {
    HFont first, second, third;
    EXPECT_EQ(root.AddFont(&first), 0);
    EXPECT_EQ(root.AddFont(&second), 1);
    EXPECT_EQ(root.AddFont(&third), 2);
    EXPECT_EQ(root.GetFont(), &first);
}

TEST_F(Drawing, TextIsItsGlyphsDrawnOneByOne) {
    // Glyphs of 1 to 11 columns with random ink, drawn as a line by DrawString and glyph by
    // glyph by DrawGlyph, in a child cut by its parent, with and without a clip.
    FontPicture picture(128, 6, 0);
    for (std::int32_t r = 0; r < 6; ++r) {
        for (std::int32_t c = 0; c < 128; ++c) {
            picture.Set(c, r, static_cast<std::uint8_t>((c * 7 + r * 3) % 5 == 0 ? 0 : 3));
        }
    }
    FontFiles files{FontType::Floating, 0, 0, 0};
    for (std::int32_t code = 'a'; code <= 'k'; ++code) {
        const std::int32_t left = (code - 'a') * 11;
        files.glyphs.push_back({code, {left, code % 2, left + code - 'a', 5}});
    }
    HFont font;
    LoadFont(files, picture, "floating", font);
    const char text[] = "kajbicdhgef";
    struct Case {
        std::int32_t x;
        bool clipped;
    };
    const Case cases[] = {{-5, false}, {2, false}, {3, true}, {-20, true}};
    for (const Case& c : cases) {
        HWidget parent, line;
        Place(parent, &root, 1, 1, 28, 9);
        Place(line, &parent, 2, 1, 40, 8);
        line.AddFont(&font);
        const Rect clip{6, 2, 25, 6};
        const Rect* given = c.clipped ? &clip : nullptr;
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        line.DrawString(text, c.x, 1, 0xFF8000, given);
        const std::vector<std::uint16_t> asLine(Frame(), Frame() + kWidth * kHeight);
        std::fill(Frame(), Frame() + kWidth * kHeight, kBack);
        std::int32_t advance = 0;
        for (const char* at = text; *at != '\0'; ++at) {
            const Rect g = font.GlyphRect(static_cast<unsigned char>(*at));
            line.DrawGlyph(&font, g.left, g.top, g.right, g.bottom, c.x + advance, 1, 0xFF8000,
                           given);
            advance += g.right - g.left + 1;
        }
        EXPECT_EQ(asLine, std::vector<std::uint16_t>(Frame(), Frame() + kWidth * kHeight))
            << "x " << c.x << (c.clipped ? " clipped" : "");
        EXPECT_FALSE(Untouched()) << c.x;
    }
}

TEST_F(Drawing, TextOfEveryKindOfGlyphIsItsGlyphsDrawnOneByOne) {
    // Glyphs crossing the clip, the frame and the picture, of no width or going back, wider
    // or taller than the line's own fill takes, at the end of a picture row, and lines of
    // more glyphs than it takes at once; Fixed and Floating fonts.
    FontPicture picture(128, 40, 0);
    std::mt19937 random(5);
    for (std::int32_t r = 0; r < 40; ++r) {
        for (std::int32_t c = 0; c < 128; ++c) {
            picture.Set(c, r, static_cast<std::uint8_t>(random() % 2 == 0 ? 0 : 1 + random() % 4));
        }
    }
    FontFiles floatingFiles{FontType::Floating, 0, 0, 0};
    for (std::int32_t code = 'a'; code <= 'k'; ++code) {
        const std::int32_t left = (code - 'a') * 11;
        floatingFiles.glyphs.push_back({code, {left, code % 2, left + code - 'a', 5}});
    }
    const std::pair<std::int32_t, Rect> odd[] = {
        {'l', {20, 0, 19, 5}},     // no width
        {'m', {30, 0, 26, 5}},     // going back 3 columns
        {'n', {120, 0, 135, 5}},   // past the picture's right edge
        {'o', {-3, 0, 4, 5}},      // before its left edge
        {'p', {0, -2, 5, 3}},      // above its top
        {'q', {60, 36, 66, 41}},   // below its bottom
        {'r', {40, 0, 45, 37}},    // taller than the line fill takes
        {'s', {50, 0, 69, 5}},     // wider
        {'t', {122, 3, 127, 9}},   // at a picture row's end
        {'u', {70, 10, 70, 10}},   // one pixel
        {'w', {80, 20, 112, 24}},  // wider than a glyph's kept ink
        {'x', {60, 35, 66, 40}},   // a row past the picture's bottom
        {'y', {122, 0, 128, 5}},   // a column past its right edge
        {'z', {-1, 0, 5, 5}},      // a column before its left edge
        {'A', {10, -1, 15, 4}},    // a row above its top
    };
    floatingFiles.glyphs.insert(floatingFiles.glyphs.end(), std::begin(odd), std::end(odd));
    HFont floating, fixed;
    LoadFont(floatingFiles, picture, "floating", floating);
    LoadFont({FontType::Fixed, 5, 7, 0}, picture, "fixed", fixed);
    // 80 glyphs on one column (one forward and one back in turn), then glyphs going back.
    std::string many;
    for (int i = 0; i < 80; ++i) {
        many += "uv";
    }
    for (int i = 0; i < 10; ++i) {
        many += "dum";
    }
    // Four glyphs forward and one three columns back, over and over: more glyphs at once
    // than the line fill takes within the frame's few columns.
    std::string dense;
    for (int i = 0; i < 40; ++i) {
        dense += "uuuum";
    }
    struct Case {
        const HFont* font;
        const char* text;
        std::int32_t x;
        std::int32_t y;
        bool clipped;
    };
    const Case cases[] = {
        {&floating, "kajbicdhgef", -5, 1, false},
        {&floating, "kajbicdhgef", 3, 1, true},
        {&floating, "kajbicdhgef", -20, 1, true},
        {&floating, "kajbicdhgef", 1, -4, false},  // the last row of some on the first shown
        {&floating, "kajbicdhgef", 0, 7, false},   // the first row on the last shown
        {&floating, "kajbicdhgef", 2, 4, true},
        {&floating, "alblmcntoupqrstu", 0, 0, false},
        {&floating, "alblmcntoupqrstu", -4, -3, false},
        {&floating, "tutrsqponmlkj", 1, 2, true},
        {&floating, "bmcmdme", 2, 1, false},  // c one column before the line's first glyph
        {&floating, "awbwcw", -1, 0, false},
        {&floating, "axbycxay", 0, 0, false},
        {&floating, "azbAczaA", 0, 0, false},
        {&floating, "ehehehe", 0, 5, false},  // cut at the parent's bottom
        {&floating, many.c_str(), -2, 1, false},
        {&floating, dense.c_str(), 1, 1, false},
        {&fixed, "abc012xyz", -3, 1, false},
        {&fixed, "\x01\x7F\xFFQ_ ", 2, -2, true},
    };
    for (const Case& c : cases) {
        ExpectTextIsItsGlyphs(*c.font, c.text, c.x, c.y, c.clipped, "text");
    }
    // The Fixed font's cells: text from each column of a cell's width before the left edges
    // to past the right ones, at every row from its last on the first shown to its first on
    // the last shown, and under a clip narrower than a cell.
    const char* cells =
        "0123Q_\x01"
        "abcxyz\x7F\xFF"
        "b";
    for (std::int32_t x = -8; x <= -4; ++x) {
        for (const bool clipped : {false, true}) {
            for (std::int32_t y = -6; y <= (clipped ? 4 : 7); ++y) {
                ExpectTextIsItsGlyphs(fixed, cells, x, y, clipped, "cells");
            }
        }
        ExpectTextIsItsGlyphs(fixed, cells, x, 0, true, "cells, narrow clip", {9, 0, 12, 11});
    }
}

TEST_F(Drawing, ALineWiderThanTheLineFillTakesIsItsGlyphsDrawnOneByOne) {
    // A frame of 1100 columns and text across it, from before its left edge to past its right
    // one: the line fill takes at most kLineWidth columns and 64 glyphs at once, so cells of 4
    // columns fill it with glyphs first, of 9, 11 and 32 with columns first. Cells of 11 from
    // 50 end with a line of 33 columns, one past the fill's steps.
    FontPicture picture(512, 4, 0);
    std::mt19937 random(3);
    for (std::int32_t r = 0; r < 4; ++r) {
        for (std::int32_t c = 0; c < 512; ++c) {
            picture.Set(c, r, static_cast<std::uint8_t>(random() % 2));
        }
    }
    constexpr std::int32_t kWide = 1100;
    std::vector<std::uint16_t> frame(kWide * 3);
    std::string text;
    for (std::int32_t i = 0; i < 290; ++i) {
        text += static_cast<char>(1 + random() % 60);  // cells of the picture's four rows
    }
    for (const std::int32_t cellWidth : {4, 9, 11, 32}) {
        HFont loaded;
        LoadFont({FontType::Fixed, cellWidth, 1, 0}, picture, "wide" + std::to_string(cellWidth),
                 loaded);
        HForm wide{nullptr, 0, nullptr};
        wide.width = kWide;
        wide.height = 3;
        wide.displayParams = {kWide, 3, 0, 1};
        wide.rootState.pixels = frame.data();
        wide.AddFont(&loaded);
        for (std::int32_t x : {-7, 0, 3, 50, 509}) {
            std::fill(frame.begin(), frame.end(), kBack);
            wide.DrawString(text.c_str(), x, 1, 0xFF8000, nullptr);
            const std::vector<std::uint16_t> asLine = frame;
            std::fill(frame.begin(), frame.end(), kBack);
            for (std::size_t i = 0; i < text.size(); ++i) {
                const Rect g = loaded.GlyphRect(static_cast<unsigned char>(text[i]));
                wide.DrawGlyph(&loaded, g.left, g.top, g.right, g.bottom,
                               x + cellWidth * static_cast<std::int32_t>(i), 1, 0xFF8000, nullptr);
            }
            EXPECT_NE(std::count(frame.begin(), frame.end(), kBack),
                      static_cast<std::ptrdiff_t>(frame.size()))
                << "no ink drawn: " << cellWidth << " columns at " << x;
            EXPECT_EQ(asLine, frame) << cellWidth << " columns at " << x;
        }
    }
}

}  // namespace
