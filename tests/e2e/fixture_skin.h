// Small skins written by the tests, with every pixel known: a background whose colour
// changes along both axes, a Cancel button with a distinct colour per face, a font whose
// glyphs are solid blocks, one answer and a short sound.
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

struct FixtureSkin {
    static constexpr int kScreenWidth = 240;
    static constexpr int kScreenHeight = 320;

    // Background colour at a screen point.
    static std::uint32_t BackgroundColor(int x, int y);

    // The version label: "v.VERSION Fixture" in 6 x 8 cells, each glyph a 5 x 7 block.
    static constexpr std::uint32_t kLabelColor = 0xFFFF00;
    static constexpr int kLabelTop = 4;
    static constexpr int kLabelLeft = (240 - 13 * 6) / 2;
    static constexpr int kLabelGlyphs = 13;

    // The answer area, its one answer "OK" and its colour after the fade.
    static constexpr int kAreaLeft = 40;
    static constexpr int kAreaTop = 100;
    static constexpr int kAreaRight = 199;
    static constexpr int kAreaBottom = 199;
    static constexpr std::uint32_t kAnswerColor = 0x00FFFF;
    static constexpr int kAnswerLeft = 40 + (160 - 12) / 2;
    static constexpr int kAnswerTop = 100 + (100 - 8) / 2;

    // The Cancel button: 60 x 20 at (90, 280), corners in the key colour.
    static constexpr int kButtonX = 90;
    static constexpr int kButtonY = 280;
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 20;
    static constexpr std::uint32_t kNormalFace = 0xC00000;
    static constexpr std::uint32_t kPressedFace = 0x00C000;
    static constexpr std::uint32_t kFocusedFace = 0x0000C0;

    // Writes every file of the skin into folder.
    static void Write(const std::string& folder);

    // The frame the program shows at start: background, label, button; no answer yet.
    static std::uint16_t FirstFramePixel(int x, int y);
    // True for a pixel of a glyph block of the answer "OK".
    static bool IsAnswerPixel(int x, int y);
};

}  // namespace e2e
