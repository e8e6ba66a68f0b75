/*
 * Writes a complete small skin to disk and works out, pixel by pixel, what the program must show
 * for it. FirstFramePixel and IsAnswerPixel take the expected picture from the same colour
 * functions and constants the bitmaps are made from, without reading any file back. The ini texts
 * repeat positions, sizes and colours as plain numbers, so a change to a constant needs the same
 * change there.
 */
#include "e2e/fixture_skin.h"

#include <vector>

#include "e2e/process.h"
#include "skin/pixels.h"
#include "support/skin_files.h"

namespace e2e {

namespace {

// Must equal the transparentColor entries in kFormFile, or the button's corners would be drawn
// instead of showing the background.
constexpr std::uint32_t kKeyColor = 0xFF00FF;
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

// Every pixel of a picture, top row first: pixel(x, y) gives 0xRRGGBB or a palette index.
template <typename Value, typename Pixel>
std::vector<Value> Pixels(int width, int height, Pixel pixel) {
    std::vector<Value> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<Value>(pixel(x, y)));
        }
    }
    return pixels;
}

std::string TrueColorBitmap(int width, int height, std::uint32_t (*pixel)(int, int)) {
    return testing_support::BmpTrueColor(width, height,
                                         Pixels<std::uint32_t>(width, height, pixel));
}

// The bitmap stacks three faces of 20 rows, in the order of the rectangles in kResources: y = 45
// is row 5 of face 2, the focused one. y must be below 60, as it selects the array entry
// unchecked.
std::uint32_t ButtonPixel(int x, int y) {
    const int face = y / FixtureSkin::kButtonHeight;
    const int row = y % FixtureSkin::kButtonHeight;
    const bool corner = (x == 0 || x == FixtureSkin::kButtonWidth - 1) &&
                        (row == 0 || row == FixtureSkin::kButtonHeight - 1);
    if (corner) {
        return kKeyColor;
    }
    const std::uint32_t faces[] = {FixtureSkin::kNormalFace, FixtureSkin::kPressedFace,
                                   FixtureSkin::kFocusedFace};
    return faces[face];
}

// Every glyph is a block of 5 x 7 palette index 1 in its 6 x 8 cell.
std::uint32_t FontPixel(int x, int y) {
    return (x % kCellWidth < kCellWidth - 1 && y % kCellHeight < kCellHeight - 1) ? 1 : 0;
}

// 0.3 s of a 440 Hz square wave, 16-bit mono at 22050 Hz.
std::string Chime() {
    const int rate = 22050;
    const int samples = rate * 3 / 10;
    std::string data(static_cast<std::size_t>(samples) * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        // The quotient numbers the half waves, even ones high and odd ones low: sample 25 gives
        // 22000 / 22050 = 0, sample 26 gives 22880 / 22050 = 1.
        const int value = (i * 440 * 2 / rate) % 2 == 0 ? 8000 : -8000;
        testing_support::PutU16(data, static_cast<std::size_t>(i) * 2,
                                static_cast<std::uint16_t>(value & 0xFFFF));
    }
    return testing_support::WaveFile(data, rate);
}

// Right and bottom edges are inclusive: 0,0,59,19 is a face of 60 x 20.
constexpr char kResources[] =
    "[background]\nfileName=background.bmp\n"
    "[button]\nfileName=button.bmp\nnormal=0,0,59,19\npressed=0,20,59,39\nfocused=0,40,59,59\n";

constexpr char kFormFile[] =
    "[Form]\nresource=background\ntransparentColor=0xFF00FF\n"
    "[LabelVersion]\nx=0\ny=4\nwidth=240\nheight=8\nfont=font_default\ncolor=0xFFFF00\n"
    "transparentColor=0xFF00FF\n"
    "[MessageRect]\nleft=40\ntop=100\nright=199\nbottom=199\n"
    "[MAIN]\nanswerTextColor=0x00FFFF\nanswerEffectTime=200\n"
    "[CancelButton]\nx=90\ny=280\nresource=button\nfont=font_default\ncolor=0xFFFFFF\n"
    "transparentColor=0xFF00FF\npressedTextCorrectionX=1\npressedTextCorrectionY=1\n";

// True on the solid part of a glyph in one row of cells. The bounds come first because a negative
// remainder would pass the test for the gap. With the answer's left edge at 114, x = 118 is the
// last column of the first block and 119 the gap.
bool InBlockOfCells(int x, int y, int left, int top, int cells) {
    if (x < left || y < top || x >= left + cells * kCellWidth || y >= top + kCellHeight) {
        return false;
    }
    return (x - left) % kCellWidth < kCellWidth - 1 && y - top < kCellHeight - 1;
}

}  // namespace

// Each step of x and y changes the RGB565 value, so a pixel in the wrong place shows.
std::uint32_t FixtureSkin::BackgroundColor(int x, int y) {
    // Steps of 8 in red and 4 in green are the smallest that RGB565 keeps. The pattern repeats
    // every 32 columns and 64 rows.
    return static_cast<std::uint32_t>((x * 8) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 4) & 0xFF) << 8 | 0x80;
}

void FixtureSkin::Write(const std::string& folder) {
    WriteWholeFile(folder + "/background.bmp",
                   TrueColorBitmap(kScreenWidth, kScreenHeight, BackgroundColor));
    WriteWholeFile(folder + "/button.bmp",
                   TrueColorBitmap(kButtonWidth, kButtonHeight * 3, ButtonPixel));
    WriteWholeFile(folder + "/font.bmp",
                   testing_support::BmpIndexed(
                       16 * kCellWidth, 16 * kCellHeight,
                       Pixels<std::uint8_t>(16 * kCellWidth, 16 * kCellHeight, FontPixel)));
    WriteWholeFile(folder + "/font.ini",
                   "[GENERAL]\nfontType=fixed\nwidth=6\nheight=8\nbackgroundColor=0\n");
    WriteWholeFile(folder + "/fonts.ini", "[fonts]\nfont_default=font.ini\nfont_main=font.ini\n");
    WriteWholeFile(folder + "/resources.ini", kResources);
    WriteWholeFile(folder + "/OraculixMainForm.ini", kFormFile);
    // The name ends up in the version label, so its length is part of kLabelGlyphs.
    WriteWholeFile(folder + "/current.mui", "[MAIN]\nName=Fixture\n[ANSWERS]\na01=OK\n");
    WriteWholeFile(folder + "/answer.wav", Chime());
}

// Asks the layers from the top down, the reverse of painting. A button corner has the key colour
// and falls through to the background.
std::uint16_t FixtureSkin::FirstFramePixel(int x, int y) {
    if (InBlockOfCells(x, y, kLabelLeft, kLabelTop, kLabelGlyphs)) {
        return ToRgb565(kLabelColor);
    }
    const int bx = x - kButtonX;
    const int by = y - kButtonY;
    if (bx >= 0 && by >= 0 && bx < kButtonWidth && by < kButtonHeight) {
        const std::uint32_t face = ButtonPixel(bx, by);
        if (face != kKeyColor) {
            return ToRgb565(face);
        }
    }
    return ToRgb565(BackgroundColor(x, y));
}

bool FixtureSkin::IsAnswerPixel(int x, int y) {
    return InBlockOfCells(x, y, kAnswerLeft, kAnswerTop, 2);
}

}  // namespace e2e
