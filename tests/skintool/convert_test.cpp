#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "oracle/main_form.h"
#include "skin/font.h"
#include "skin/pixels.h"
#include "skin/resources.h"
#include "skin_fixture.h"
#include "skintool/png_file.h"
#include "skintool/skin_session.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

// 3 x 2 pixels, top row first.
const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFFFF, 0x808080, 0x102030};

SDL_Surface* Surface(Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t c = kColours[static_cast<std::size_t>(i)];
        auto* p =
            static_cast<std::uint8_t*>(surface->pixels) + (i / 3) * surface->pitch + (i % 3) * 4;
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
        p[3] = 255;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// An 8-bit .bmp of the six colours, run-length encoded (compression 1).
std::string Rle8Bmp() {
    std::string file = testing_support::BmpFile(3, 2, 8, 6, "");
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t c = kColours[static_cast<std::size_t>(i)];
        file[54 + i * 4] = static_cast<char>(c & 0xFF);
        file[55 + i * 4] = static_cast<char>(c >> 8 & 0xFF);
        file[56 + i * 4] = static_cast<char>(c >> 16 & 0xFF);
    }
    // Bottom row first: one pixel each of indices 3, 4, 5, end of line; 0, 1, 2, end of bitmap.
    const std::string rows = std::string("\x01\x03\x01\x04\x01\x05\x00\x00", 8) +
                             std::string("\x01\x00\x01\x01\x01\x02\x00\x01", 8);
    file += rows;
    testing_support::PutU32(file, 30, 1);
    testing_support::PutU32(file, 34, static_cast<std::uint32_t>(rows.size()));
    testing_support::PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

TEST(Picture, EveryFormatLoadsInTheProgramPixelForPixel) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"in.png",
         [](const std::string& path) {
             SDL_Surface* s = Surface(SDL_PIXELFORMAT_RGBA32);
             IMG_SavePNG(s, path.c_str());
             SDL_FreeSurface(s);
         }},
        {"argb.bmp",  // SDL writes 32 bits with bit-field masks
         [](const std::string& path) {
             SDL_Surface* s = Surface(SDL_PIXELFORMAT_ARGB8888);
             SDL_SaveBMP(s, path.c_str());
             SDL_FreeSurface(s);
         }},
        {"rle8.bmp",
         [&](const std::string& path) { std::ofstream(path, std::ios::binary) << Rle8Bmp(); }},
        {"top-down.bmp",
         [](const std::string& path) {
             // The writer stores the rows bottom-up; a negative height reads them top-down.
             std::string file = testing_support::BmpTrueColor(
                 3, 2, {0xFFFFFF, 0x808080, 0x102030, 0xFF0000, 0x00FF00, 0x0000FF});
             testing_support::PutU32(file, 22, static_cast<std::uint32_t>(-2));
             std::ofstream(path, std::ios::binary) << file;
         }},
    };
    for (const Case& c : cases) {
        const std::string in = folder.Host() + "/" + c.name;
        c.write(in);
        const std::string out = folder.Host() + "/out.bmp";
        const Result result = Kit({"picture", in, out});
        ASSERT_EQ(result.status, 0) << c.name << result.err;
        HResources resources;
        const std::int32_t index = resources.LoadBitmap(folder.Path("out.bmp").c_str());
        ASSERT_GE(index, 0) << c.name;
        const HBitmap* bitmap = resources.GetBitmap(index);
        ASSERT_EQ(bitmap->width, 3);
        ASSERT_EQ(bitmap->height, 2);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint32_t expected = kColours[i];
            EXPECT_EQ(bitmap->pixels[i], ToRgb565(expected)) << c.name << " pixel " << i;
        }
    }
}

TEST(Picture, AJpegLoadsAtItsSize) {
    TempFolder folder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
    ASSERT_EQ(IMG_SaveJPG(s, (folder.Host() + "/in.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    ASSERT_EQ(Kit({"picture", folder.Host() + "/in.jpg", folder.Host() + "/out.bmp"}).status, 0);
    HResources resources;
    const HBitmap* bitmap =
        resources.GetBitmap(resources.LoadBitmap(folder.Path("out.bmp").c_str()));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 16);
    EXPECT_NEAR(bitmap->pixels[0] >> 11, 200 * 31 / 255, 1);
}

TEST(Font, BothKindsLoadInTheProgramAndDrawEveryCharacter) {
    TempFolder folder;
    const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (const char* kind : {"--fixed", "--floating"}) {
        const Result result = Kit({"font", face, folder.Host() + "/made", "--size", "12", kind});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        HFont font;
        ASSERT_EQ(font.Load(folder.Path("made.ini").c_str()), 0) << kind;
        EXPECT_EQ(font.fontType,
                  std::string(kind) == "--fixed" ? FontType::Fixed : FontType::Floating);
        const TextSize size = font.TextExtent("Ag\xE9");
        EXPECT_GT(size.width, 12);
        EXPECT_GE(size.height, 12);
        // Every printable character has ink inside its rectangle.
        const auto* bits = static_cast<const std::uint8_t*>(font.info.bmBits);
        for (int code : {int{'A'}, int{'g'}, 0xE9, 0x80, int{'~'}}) {
            const Rect g = font.GlyphRect(code);
            bool ink = false;
            for (int y = g.top; y <= g.bottom; ++y) {
                for (int x = g.left; x <= g.right; ++x) {
                    ink = ink || bits[static_cast<std::size_t>(font.info.bmHeight - 1 - y) *
                                          static_cast<std::size_t>(font.info.bmWidthBytes) +
                                      static_cast<std::size_t>(x)] != font.backgroundColor;
                }
            }
            EXPECT_TRUE(ink) << kind << " code " << code;
        }
    }
}

TEST(Answers, RoundTripThroughTheMainForm) {
    TempFolder folder;
    WriteSkin(folder);
    folder.Write("answers.txt",
                 "\xEF\xBB\xBFYes, beyond all doubt\n\nS\xC3\xAD & no\r\nMaybe\\nlater\n");
    ASSERT_EQ(Kit({"answers", folder.Host() + "/answers.txt", folder.Host() + "/current.mui",
                   "--name", "Espa\xC3\xB1ol", "--fit", folder.Host()})
                  .status,
              1);  // 42 pixels wide in the 2x2 cells of the 40-pixel area
    folder.Write("answers.txt", "Yes\n\nS\xC3\xAD&no\r\nOh\\nno\n");
    const Result result =
        Kit({"answers", folder.Host() + "/answers.txt", folder.Host() + "/current.mui", "--name",
             "Espa\xC3\xB1ol", "--fit", folder.Host()});
    ASSERT_EQ(result.status, 0) << result.err;
    skintool::SkinSession session(folder.Host(), {40, 60});
    EXPECT_EQ(session.Form().answers, (std::vector<std::string>{"Yes", "S\xED\nno", "Oh\nno"}));
    EXPECT_STREQ(session.Form().versionText, "v.0.4 Espa\xF1ol");
}

TEST(Answers, ACharacterOutsideTheCodePageNamesLineAndColumn) {
    TempFolder folder;
    folder.Write("answers.txt", "Yes\nNo \xE2\x98\x83 way\n");
    const std::string out = folder.Host() + "/out.mui";
    const Result result = Kit({"answers", folder.Host() + "/answers.txt", out, "--name", "X"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, folder.Host() +
                              "/answers.txt:2:4: error: `\xE2\x98\x83` is not a "
                              "Windows-1252 character, which the program cannot show\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(New, CopiesTheShippedSkinAndKeepsWhatExists) {
    TempFolder folder;
    const std::string tool = ORACULIX_SKIN_TOOL;
    const std::string made = folder.Host() + "/mine";
    ASSERT_EQ(std::system((tool + " new " + made + " > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(made + "/OraculixMainForm.ini"));
    EXPECT_EQ(Kit({"check", made}).out, "0 errors, 0 warnings\n");
    EXPECT_NE(std::system((tool + " new " + made + " 2> /dev/null").c_str()), 0);
    ASSERT_EQ(std::system((tool + " new --vga " + folder.Host() + "/vga > /dev/null").c_str()), 0);
    EXPECT_EQ(Kit({"check", folder.Host() + "/vga"}).out, "0 errors, 0 warnings\n");
}

TEST(Kit, BadInputToEveryCommandIsAClearMessage) {
    TempFolder folder;
    WriteSkin(folder);
    folder.Write("empty.png", "");
    folder.Write("text.png", "not a picture at all");
    folder.Write("huge.bmp", testing_support::BmpFile(100000, 100000, 24, 0, ""));
    fs::create_directory(folder.Host() + "/folder.ttf");
    const std::string h = folder.Host();
    const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"picture", h + "/none.png", h + "/out.bmp"}, 2, "not a file that can be read"},
        {{"picture", h + "/empty.png", h + "/out.bmp"}, 1, "not a picture that can be read"},
        {{"picture", h + "/text.png", h + "/out.bmp"}, 1, "not a picture that can be read"},
        {{"picture", h + "/huge.bmp", h + "/out.bmp"}, 1, "larger than the program loads"},
        {{"picture", h + "/background.bmp", h + "/no/out.bmp"}, 1, "cannot write"},
        {{"font", h + "/folder.ttf", h + "/f", "--size", "12", "--fixed"}, 2, "not a file"},
        {{"font", h + "/text.png", h + "/f", "--size", "12", "--fixed"}, 1, "cannot open"},
        {{"font", face, h + "/f", "--size", "12"}, 2, "one of --fixed and --floating"},
        {{"font", face, h + "/f", "--size", "1000", "--fixed"}, 2, "--size takes"},
        {{"font", face, h + "/no/f", "--size", "12", "--fixed"}, 1, "cannot write"},
        {{"answers", h + "/none.txt", h + "/out.mui", "--name", "X"}, 2, "not a file"},
        {{"answers", h + "/empty.png", h + "/out.mui", "--name", "X"}, 1, "no answers"},
        {{"answers", h + "/current.mui", h + "/out.mui"}, 2, "--name NAME is required"},
        {{"new"}, 2, "expects the folder to make"},
        {{"new", h}, 1, "exists and is not an empty folder"},
    };
    for (const Case& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, c.status) << c.message << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    for (const char* left : {"out.bmp", "out.mui", "f.ini", "f.bmp", "no"}) {
        EXPECT_FALSE(fs::exists(h + "/" + left)) << left;
    }
}

}  // namespace
}  // namespace skintool_test
