// The skins that ship with the program are complete: every file loads, every name the form
// file uses exists, every region lies in its bitmap, the fonts draw every printable
// character, and every answer of every language fits the answer area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/setup/paths.h"
#include "skin/font.h"
#include "skin/ini_file.h"
#include "skin/pixels.h"
#include "skin/resources.h"

namespace {

// Ends in a slash because callers append file names directly. Without the environment variable,
// the path starts at the current directory.
std::string SkinFolder(const std::string& skin) {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/skins/" + skin + "/";
}

// The cp1252 bytes that are characters to draw: all but the controls and the five bytes
// the code page leaves undefined.
bool IsPrintable(int code) {
    if (code < 0x20 || code == 0x7F) {
        return false;
    }
    return code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 && code != 0x9D;
}

// Both edges belong to the rectangle, so in a bitmap 40 wide a right edge of 39 fits and 40 does
// not. An inverted rectangle fails too.
bool Inside(const Rect& rect, int width, int height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right < width && rect.bottom < height;
}

// Tells whether a glyph has at least one pixel that differs from the font's background. It reads
// the bits without a bounds check, so the caller must first make sure that the glyph lies in the
// bitmap.
bool HasInk(const HFont& font, const Rect& glyph) {
    const auto* bits = static_cast<const std::uint8_t*>(font.Info().bmBits);
    for (int row = glyph.top; row <= glyph.bottom; ++row) {
        // Rows are stored bottom-up: in a bitmap 192 high, row 0 is stored row 191. The step is
        // bmWidthBytes, not the width, because stored rows may be padded. One byte is one pixel.
        const std::uint8_t* stored =
            bits +
            static_cast<std::ptrdiff_t>(font.Info().bmHeight - 1 - row) * font.Info().bmWidthBytes;
        for (int col = glyph.left; col <= glyph.right; ++col) {
            if (stored[col] != font.BackgroundColor()) {
                return true;
            }
        }
    }
    return false;
}

// Splits an answer where the form would break it. The list starts with one empty line, so an empty
// answer gives one line, and "a&&b" gives three with the middle one empty.
std::vector<std::string> Lines(const std::string& answer) {
    std::vector<std::string> lines(1);
    for (char c : answer) {
        if (c == '&') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Loads the skin named by the parameter anew for each test, so a test can ask for bitmaps, fonts
// and form settings by name.
class ShippedSkin : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        headless::Reset();
        folder = SkinFolder(GetParam());
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        // The folder is set before loading because the lists name their files without a path. Load
        // itself gets the full path.
        resources.SetFolder(folder);
        ASSERT_TRUE(resources.Load((folder + "resources.ini").c_str()));
        fonts.SetFolder(folder);
        ASSERT_TRUE(fonts.Load((folder + "fonts.ini").c_str()));
        ASSERT_TRUE(form.Load((folder + "OraculixMainForm.ini").c_str()));
    }

    // The fallback applies where the form file leaves the key out, as with a section that names no
    // font and gets font_default.
    std::string Name(const char* section, const char* key, const char* fallback) const {
        return form.GetString(section, key, fallback);
    }

    std::string folder;
    HResources resources;
    HFontList fonts;
    HIniFile form;
};

TEST_P(ShippedSkin, EveryNameTheFormFileUsesExists) {
    for (const char* section : {"Form", "LabelVersion", "CancelButton"}) {
        EXPECT_NE(fonts.FindFont(Name(section, "font", "font_default")), nullptr) << section;
        const std::string resource = Name(section, "resource", "");
        // A section may do without a bitmap, but a name that is given must be found. The form's
        // own background is required separately below.
        if (!resource.empty()) {
            EXPECT_GE(resources.FindBitmap(resource), 0) << section << " " << resource;
        }
    }
    EXPECT_NE(fonts.FindFont("font_main"), nullptr);
    EXPECT_FALSE(Name("Form", "resource", "").empty());
    const std::string button = Name("CancelButton", "resource", "");
    ASSERT_FALSE(button.empty());
    const HBitmap* faces = resources.GetBitmap(resources.FindBitmap(button));
    ASSERT_NE(faces, nullptr);
    std::vector<Rect> looks;
    for (const char* state : {"normal", "focused", "pressed"}) {
        // A state without a key of its own uses the region of the same name: with no "pressed"
        // key, the region is "pressed".
        const Rect region = resources.FindRegion(button, Name("CancelButton", state, state));
        EXPECT_TRUE(Inside(region, faces->width, faces->height)) << state;
        looks.push_back(region);
    }
    // Focus and press must each look different from the normal face, or the user would see no
    // change. Focused and pressed may share a region. The rectangles are compared, not their
    // pixels.
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[0], looks[2]);
}

TEST_P(ShippedSkin, EveryRegionLiesInItsBitmap) {
    // A second reading of the same file, because this test has to walk through its sections and
    // keys, while resources is asked by name.
    HIniFile list;
    ASSERT_TRUE(list.Load((folder + "resources.ini").c_str()));
    for (std::int32_t s = 0; s < list.SectionCount(); ++s) {
        const std::string section = list.SectionName(s);
        if (section.empty()) {
            continue;
        }
        const HBitmap* bitmap = resources.GetBitmap(resources.FindBitmap(section));
        ASSERT_NE(bitmap, nullptr) << section;
        for (std::int32_t k = 0; k < list.KeyCount(section); ++k) {
            const std::string key = list.KeyName(section, k);
            // Whatever is not fileName is taken for a region, so a new kind of key in
            // resources.ini would have to be excluded here as well.
            if (key != "fileName") {
                EXPECT_TRUE(
                    Inside(resources.FindRegion(section, key), bitmap->width, bitmap->height))
                    << section << " " << key;
            }
        }
    }
}

TEST_P(ShippedSkin, TheBackgroundIsDrawnOpaque) {
    const HBitmap* background =
        resources.GetBitmap(resources.FindBitmap(Name("Form", "resource", "")));
    ASSERT_NE(background, nullptr);
    // The comparison is made in 16-bit colour, as the pixels are stored. Shades that differ only
    // in the lowest bits become equal: 0xFE00FE in the artwork would match a key of 0xFF00FF. If
    // the form file names no key, black is the key.
    const std::uint16_t key =
        ToRgb565(static_cast<std::uint32_t>(form.GetInt("Form", "transparentColor", 0)));
    for (std::uint16_t pixel : background->pixels) {
        // A fatal check stops at the first bad pixel instead of reporting thousands.
        ASSERT_NE(pixel, key);
    }
}

TEST_P(ShippedSkin, FontsDrawEveryPrintableCharacter) {
    for (const char* name : {"font_default", "font_main"}) {
        const HFont* font = fonts.FindFont(name);
        ASSERT_NE(font, nullptr) << name;
        for (int code = 0x20; code < 256; ++code) {
            if (!IsPrintable(code)) {
                continue;
            }
            const Rect glyph = font->GlyphRect(code);
            // Must be fatal, since HasInk would otherwise read outside the bitmap.
            ASSERT_TRUE(Inside(glyph, font->Info().bmWidth, font->Info().bmHeight))
                << name << " code " << code;
            // The space and the no-break space may be blank, but they still need a glyph rectangle
            // inside the bitmap.
            if (code != 0x20 && code != 0xA0) {
                EXPECT_TRUE(HasInk(*font, glyph)) << name << " code " << code;
            }
        }
    }
    EXPECT_EQ(fonts.FindFont("font_default")->Type(), FontType::Fixed);
    EXPECT_EQ(fonts.FindFont("font_main")->Type(), FontType::Floating);
}

TEST_P(ShippedSkin, EveryAnswerOfEveryLanguageFits) {
    const HFont* font = fonts.FindFont("font_main");
    ASSERT_NE(font, nullptr);
    // One is added because both edges belong to the area: 20 to 219 is 200 pixels. The fallbacks
    // of 0 and 100 are the area the form uses when it has no settings.
    const int width =
        form.GetInt("MessageRect", "right", 100) - form.GetInt("MessageRect", "left", 0) + 1;
    const int height =
        form.GetInt("MessageRect", "bottom", 100) - form.GetInt("MessageRect", "top", 0) + 1;
    // The active language file is checked along with the ones in the languages folder, since it is
    // a file of its own and could differ from them.
    std::vector<std::string> files = {folder + "current.mui"};
    for (const auto& entry : std::filesystem::directory_iterator(folder + "languages")) {
        files.push_back(entry.path().string());
    }
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        HIniFile language;
        ASSERT_TRUE(language.Load(file.c_str())) << file;
        EXPECT_FALSE(language.GetString("MAIN", "Name", "").empty()) << file;
        ASSERT_GE(language.KeyCount("ANSWERS"), 20) << file;
        for (std::int32_t i = 0; i < language.KeyCount("ANSWERS"); ++i) {
            const std::string answer =
                language.GetString("ANSWERS", language.KeyName("ANSWERS", i), "");
            EXPECT_FALSE(answer.empty()) << file;
            const std::vector<std::string> lines = Lines(answer);
            // Lines stack, so their heights add up against the area's height, while the width is
            // checked line by line.
            int total = 0;
            for (const std::string& line : lines) {
                const TextSize size = font->TextExtent(line.c_str());
                EXPECT_LE(size.width, width) << file << ": " << line;
                total += size.height;
            }
            EXPECT_LE(total, height) << file << ": " << answer;
        }
    }
}

TEST_P(ShippedSkin, TheVersionLineFitsItsLabel) {
    const HFont* font = fonts.FindFont(Name("LabelVersion", "font", "font_default"));
    ASSERT_NE(font, nullptr);
    // A missing width counts as 0, which no version line fits, so leaving the key out fails the
    // test.
    const int width = form.GetInt("LabelVersion", "width", 0);
    // These two names stand in no language file: the form shows "Damaged" when the file is missing
    // and "Unknown" when it has no name.
    std::vector<std::string> names = {"Damaged", "Unknown"};
    for (const auto& entry : std::filesystem::directory_iterator(folder + "languages")) {
        HIniFile language;
        ASSERT_TRUE(language.Load(entry.path().string().c_str()));
        names.push_back(language.GetString("MAIN", "Name", "Unknown"));
    }
    for (const std::string& name : names) {
        const std::string line = "v." ORACULIX_VERSION " " + name;
        EXPECT_LE(font->TextExtent(line.c_str()).width, width) << line;
    }
}

TEST_P(ShippedSkin, TheChimeIsAShortWave) {
    std::ifstream wave(folder + "answer.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(wave)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and fails here. The check also covers the reads
    // below, which reach up to byte 31.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // Reads four bytes, lowest first. The cast to unsigned char matters where char is signed: a
    // byte above 0x7F would otherwise extend its sign and overwrite the higher bytes.
    auto le32 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    // In a plain WAVE header of 44 bytes, the byte rate is at offset 28.
    const std::uint32_t bytesPerSecond = le32(28);
    ASSERT_GT(bytesPerSecond, 0u);
    // What follows the header, divided by the byte rate, is the length in seconds. At 22050 bytes
    // per second, the samples must stay below 11025 bytes.
    EXPECT_LT(static_cast<double>(bytes.size() - 44) / bytesPerSecond, 0.5);
}

// The values are folder names under skins; another skin gets all of these tests by being added
// here.
INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin, ::testing::Values("default", "vga"));

}  // namespace
