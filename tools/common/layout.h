// Where everything of a shipped skin lies and which colours it uses. One table serves the
// art, the form file, the fonts and the answer check, so they can never disagree. The
// default skin is designed on the 240 x 320 screen; the VGA skin is the same design at
// twice the size, drawn anew at its own resolution.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

struct Box {
    int left;
    int top;
    int right;   // inclusive
    int bottom;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

struct FontSizes {
    int fixedCellWidth;
    int fixedCellHeight;
    int fixedPixelSize;  // FreeType pixel size of the fixed-cell face
    int mainPixelSize;   // FreeType pixel size of the proportional face
};

struct SkinLayout {
    std::string folderName;  // under skins/
    int scale;               // 1 for 240 x 320, 2 for 480 x 640
    int screenWidth;
    int screenHeight;

    double ballCentreX;
    double ballCentreY;
    double ballRadius;
    // Every answer must fit the ball inside it (skintool::BallOf), stricter than the
    // message rectangle so that no text touches the rim of the ball.
    Box messageRect;

    Box versionLabel;
    Box cancelButton;
    int buttonCornerRadius;

    FontSizes fonts;
};

// Colours of the skin, 0xRRGGBB.
inline constexpr std::uint32_t kKeyColour = 0xFF00FF;  // the colour key of every bitmap
inline constexpr std::uint32_t kAnswerColour = 0xFFE7A6;
inline constexpr std::uint32_t kVersionColour = 0xE6DCFF;
inline constexpr std::uint32_t kButtonTextColour = 0xFFF1CC;
inline constexpr int kAnswerEffectMs = 800;
inline constexpr int kLabelTransparencyPercent = 80;  // how much of the plaque shows

// scale 1: the default skin; scale 2: the VGA skin. Other scales are not designed.
SkinLayout LayoutForScale(int scale);

// "default" or "vga" as a command-line argument; false for anything else.
bool LayoutForName(const std::string& name, SkinLayout& layout);

}  // namespace tools
