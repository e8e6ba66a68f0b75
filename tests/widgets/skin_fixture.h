// A tiny skin written by the test into a temporary folder: 24-bit bitmaps of solid
// colours with named regions, Fixed fonts whose glyphs are solid cells, and form files.
// The lists load exactly as the program loads them, through their own readers.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin/font.h"
#include "skin/ini_file.h"
#include "skin/resources.h"
#include "support/headless_screen.h"
#include "support/skin_files.h"
#include "widgets/form.h"

namespace widget_tests {

constexpr std::uint16_t kRed565 = 0xF800;
constexpr std::uint16_t kGreen565 = 0x07E0;
constexpr std::uint16_t kBlue565 = 0x001F;
constexpr std::uint16_t kWhite565 = 0xFFFF;

// A .bmp whose pixel (x, y) is pixel (x, y): 0xRRGGBB for 24 bits, a palette index for 8.
inline std::string BmpBytes(int width, int height, int bits,
                            const std::function<std::uint32_t(int, int)>& pixel) {
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indices;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            colours.push_back(pixel(col, row));
            indices.push_back(static_cast<std::uint8_t>(pixel(col, row)));
        }
    }
    return bits == 8 ? testing_support::BmpIndexed(width, height, indices)
                     : testing_support::BmpTrueColor(width, height, colours);
}

class TestSkin {
  public:
    void Write(const std::string& name, const std::string& content) const {
        folder_.Write(name, content);
    }

    // A bitmap whose pixel (x, y) is colour (x, y), listed in "resources.ini" under name with
    // the given region lines ("normal=0,0,79,29").
    void AddBitmap(const std::string& name, int width, int height,
                   const std::function<std::uint32_t(int, int)>& colour,
                   const std::vector<std::string>& regions = {}) {
        Write(name + ".bmp", BmpBytes(width, height, 24, colour));
        resourcesIni_ += "[" + name + "]\nfileName=" + name + ".bmp\n";
        for (const std::string& region : regions) {
            resourcesIni_ += region + "\n";
        }
    }

    // A Fixed font of cellWidth x cellHeight cells, every glyph a solid cell except the
    // space, which is all background.
    void AddFont(const std::string& name, int cellWidth, int cellHeight) {
        Write(name + ".ini", "[GENERAL]\nfontType=fixed\nwidth=" + std::to_string(cellWidth) +
                                 "\nheight=" + std::to_string(cellHeight) +
                                 "\nbackgroundColor=0\n");
        auto index = [cellWidth, cellHeight](int px, int py) -> std::uint32_t {
            const int code = (py / cellHeight) * 16 + px / cellWidth;
            return code == ' ' ? 0 : 1;
        };
        Write(name + ".bmp", BmpBytes(16 * cellWidth, 16 * cellHeight, 8, index));
        fontsIni_ += name + "=" + name + ".ini\n";
    }

    // Loads "resources.ini" and "fonts.ini" as the program does.
    void Load() {
        Write("resources.ini", resourcesIni_);
        Write("fonts.ini", "[fonts]\n" + fontsIni_);
        resources.SetFolder(folder_.Folder());
        ASSERT_TRUE(resources.Load(folder_.Path("resources.ini").c_str()));
        fonts.SetFolder(folder_.Folder());
        ASSERT_TRUE(fonts.Load(folder_.Path("fonts.ini").c_str()));
    }

    // A form file with the given text, parsed.
    HIniFile Ini(const std::string& text) const {
        Write("form.ini", text);
        HIniFile ini;
        EXPECT_TRUE(ini.Load(folder_.Path("form.ini").c_str()));
        return ini;
    }

    HResources resources;
    HFontList fonts;

  private:
    testing_support::TempFolder folder_;
    std::string resourcesIni_;
    std::string fontsIni_;
};

inline std::uint32_t Solid(std::uint32_t colour, int, int) {
    return colour;
}

// Where colour lies in the presented frame within area: the bounding box, or 1, 1, 0, 0
// when it is nowhere.
inline Rect ColourBounds(const Rect& area, std::uint16_t colour) {
    Rect found{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
    for (int py = area.top; py <= area.bottom; ++py) {
        for (int px = area.left; px <= area.right; ++px) {
            if (headless::FramePixel(px, py) == colour) {
                found.left = std::min(found.left, px);
                found.top = std::min(found.top, py);
                found.right = std::max(found.right, px);
                found.bottom = std::max(found.bottom, py);
            }
        }
    }
    return found.left > found.right ? Rect{1, 1, 0, 0} : found;
}

// A form without a background on a fresh headless screen, shown in the foreground, for
// one test or one case of a table.
struct FormStage {
    explicit FormStage(int width = 160, int height = 120) : screen(width, height) {
        EXPECT_TRUE(screen.Attach(form));
    }

    testing_support::HeadlessScreen screen;
    HForm form{nullptr, 0, nullptr};
};

}  // namespace widget_tests
