/*
 * Runs the kit's picture, font, answers, language and new commands and checks what they make,
 * mostly by loading it back through the program's own code: HResources, HFont and a SkinSession's
 * form. The pictures come from six colours that small writers put into each source format, so one
 * table of expected pixels serves them all. Most tests call Kit() and read its status, out and
 * err; others run the built binary through a shell, where the real standard error or exit code
 * matters. Status 0 means done, 1 that the work failed on what it was given, and 2 that the
 * command line was refused. Each test, and often each case, has a temporary folder of its own, so
 * finding or missing a file there shows what the command wrote.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "oracle/main_form.h"
#include "skin/font.h"
#include "skin/pixels.h"
#include "skin/resources.h"
#include "skin_fixture.h"
#include "skintool/formats/png_file.h"
#include "skintool/session/skin_session.h"
#include "support/output_targets.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

// 3 x 2 pixels, top row first.
const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFFFF, 0x808080, 0x102030};

// Paints the six colours as RGBA32 first, whose bytes lie R, G, B, A in memory on any machine, and
// then lets SDL convert them to the format asked for. The caller owns the surface returned and
// frees it with SDL_FreeSurface.
SDL_Surface* Surface(Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t c = kColours[static_cast<std::size_t>(i)];
        // Rows are pitch bytes apart, which SDL may make more than width times 4, so the row is
        // stepped by pitch and only the column by 4. Pixel 4 is row 1, column 1: pitch + 4 bytes
        // from the start.
        auto* p =
            static_cast<std::uint8_t*>(surface->pixels) + (i / 3) * surface->pitch + (i % 3) * 4;
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
        p[3] = 255;
    }
    // The conversion makes a second surface, so the painted one is freed here and only the
    // converted one leaves.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// An 8-bit .bmp of the six colours, run-length encoded (compression 1).
std::string Rle8Bmp() {
    // Asks for 8 bits and room for 6 colours; the palette follows the 14-byte file header and the
    // 40-byte info header, hence offset 54. Each entry is four bytes in the order blue, green,
    // red, unused.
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
    // Both row strings are built with an explicit length of 8, because the escape codes contain
    // zero bytes that would otherwise end the text early.
    file += rows;
    // Offset 30 is the compression field and 34 the size of the picture data, 16 bytes here. The
    // file size at offset 2 is set last, after the rows are appended.
    testing_support::PutU32(file, 30, 1);
    testing_support::PutU32(file, 34, static_cast<std::uint32_t>(rows.size()));
    testing_support::PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

// The six colours in an OS/2 1.x .bmp: a 12-byte header with 16-bit sizes, 24-bit rows.
std::string Os2Bmp() {
    // A .bmp with a positive height stores its bottom row first, so row 1 (colours 3 to 5) is
    // written before row 0, each pixel as blue, green, red.
    std::string rows;
    for (int row : {1, 0}) {
        for (int i = row * 3; i < row * 3 + 3; ++i) {
            const std::uint32_t c = kColours[static_cast<std::size_t>(i)];
            rows += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                     static_cast<char>(c >> 16 & 0xFF)};
        }
        // Rows must end on a multiple of four bytes: 3 pixels of 3 bytes make 9, and 3 zeros bring
        // them to 12.
        rows += std::string(3, '\0');  // each row padded to 12 bytes
    }
    // The 14-byte file header and the 12-byte core header put the pixels at offset 26, the value
    // written at offset 10. With two rows of 12 the whole file is 50 bytes.
    std::string file = "BM" + std::string(12, '\0') + std::string(12, '\0') + rows;
    testing_support::PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    testing_support::PutU32(file, 10, 26);
    // The header's own length, 12 instead of 40, is what tells a reader that width, height, planes
    // and bits follow as 16-bit fields at 18, 20, 22 and 24.
    testing_support::PutU32(file, 14, 12);
    testing_support::PutU16(file, 18, 3);
    testing_support::PutU16(file, 20, 2);
    testing_support::PutU16(file, 22, 1);
    testing_support::PutU16(file, 24, 24);
    return file;
}

// The six colours as 32-bit pixels of 10 bits a channel, with the masks after the header.
std::string TenBitFieldsBmp() {
    std::string file = testing_support::BmpFile(3, 2, 32, 0, "");
    // Compression 3 means bit fields: three masks for red, green and blue say where each channel
    // lies in the 32-bit pixel. Here red has bits 20 to 29, green 10 to 19 and blue 0 to 9.
    testing_support::PutU32(file, 30, 3);
    file += testing_support::U32(0x3FF00000) + testing_support::U32(0x000FFC00) +
            testing_support::U32(0x000003FF);
    // The pixel offset is taken from the file's length at this moment, after the masks and before
    // the first row, so this line has to stay between the two.
    testing_support::PutU32(file, 10, static_cast<std::uint32_t>(file.size()));
    for (int row : {1, 0}) {
        for (int i = row * 3; i < row * 3 + 3; ++i) {
            const std::uint32_t c = kColours[static_cast<std::size_t>(i)];
            // Stretches 0..255 to 0..1023, rounding down. 0x80 is 128 * 1023 / 255 = 513, and its
            // upper eight bits, 513 >> 2, are 128 again, so a correct reader gets the original
            // colour back. The mask lets callers pass a colour shifted right without clearing the
            // channels above.
            const auto ten = [](std::uint32_t v) { return (v & 0xFF) * 1023 / 255; };
            file += testing_support::U32(ten(c >> 16) << 20 | ten(c >> 8) << 10 | ten(c));
        }
    }
    testing_support::PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

// The six colours as a GIF of an 8-colour table, written by giflib, interlaced or not.
void WriteGif(const std::string& path, bool interlaced) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    // giflib makes colour maps only with a power of two of entries, so the six colours sit in a
    // table of eight whose last two stay black and are not used by a pixel.
    GifColorType colours[8] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        colours[i] = {static_cast<GifByteType>(kColours[i] >> 16),
                      static_cast<GifByteType>(kColours[i] >> 8),
                      static_cast<GifByteType>(kColours[i])};
    }
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifPutScreenDesc(gif, 3, 2, 8, 0, map);
    // The null colour map means the picture has no table of its own and uses the one of the screen
    // description above, which has to be written first.
    EGifPutImageDesc(gif, 0, 0, 3, 2, interlaced, nullptr);
    // Interlaced or not, a picture of two rows stores its first row first.
    GifPixelType rows[2][3] = {{0, 1, 2}, {3, 4, 5}};
    EGifPutLine(gif, rows[0], 3);
    EGifPutLine(gif, rows[1], 3);
    EGifCloseFile(gif, &error);
    // giflib copied the map into the file object when the screen was described, so closing the
    // file does not release this one.
    GifFreeMapObject(map);
}

// Each case writes the same 3 x 2 picture in another format, has the kit turn it into a .bmp and
// compares what the program's loader makes of it with kColours. A new format needs only a line in
// the table with a writer that takes the path.
TEST(Picture, EveryFormatLoadsInTheProgramPixelForPixel) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"in.png",
         [](const std::string& path) {
             // Each lambda frees the surface that Surface() gave it, after the file is written.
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
        {"in.gif", [](const std::string& path) { WriteGif(path, false); }},
        {"interlaced.gif", [](const std::string& path) { WriteGif(path, true); }},
        {"os2.bmp",
         [&](const std::string& path) { std::ofstream(path, std::ios::binary) << Os2Bmp(); }},
        {"ten-bit-fields.bmp",
         [&](const std::string& path) {
             std::ofstream(path, std::ios::binary) << TenBitFieldsBmp();
         }},
        {"top-down.bmp",
         [](const std::string& path) {
             // The writer stores the rows bottom-up; a negative height reads them top-down.
             std::string file = testing_support::BmpTrueColor(
                 3, 2, {0xFFFFFF, 0x808080, 0x102030, 0xFF0000, 0x00FF00, 0x0000FF});
             // Offset 22 is the height. The colours are handed over with the lower row first, so
             // the bottom-up writer puts FF0000, 00FF00, 0000FF first in the file; with height -2
             // that first row is the top one, as in kColours.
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
        // A fresh HResources for each case, because each case writes the same out.bmp and a new
        // object cannot hold the previous case's picture.
        HResources resources;
        const std::int32_t index = resources.LoadBitmap(folder.Path("out.bmp").c_str());
        ASSERT_GE(index, 0) << c.name;
        const HBitmap* bitmap = resources.GetBitmap(index);
        ASSERT_EQ(bitmap->width, 3);
        ASSERT_EQ(bitmap->height, 2);
        // The loaded pixels have 16 bits, so the expected colours go through the same reduction
        // before they are compared. Index i runs through the rows without a gap, the top row
        // first.
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint32_t expected = kColours[i];
            EXPECT_EQ(bitmap->pixels[i], ToRgb565(expected)) << c.name << " pixel " << i;
        }
    }
}

// Transparent pixels are named; with --key those less than half opaque become the key.
TEST(Picture, TransparentPixelsAreNamedAndTurnIntoTheKeyWhenAsked) {
    TempFolder folder;
    SDL_Surface* s = Surface(SDL_PIXELFORMAT_RGBA32);
    // Both pixels are in row 0, so the pitch plays no part: pixel x has its alpha at byte x * 4 +
    // 3.
    static_cast<std::uint8_t*>(s->pixels)[1 * 4 + 3] = 0;    // (1,0) clear
    static_cast<std::uint8_t*>(s->pixels)[2 * 4 + 3] = 200;  // (2,0) mostly opaque
    const std::string in = folder.Host() + "/in.png";
    ASSERT_EQ(IMG_SavePNG(s, in.c_str()), 0);
    SDL_FreeSurface(s);
    const std::string out = folder.Host() + "/out.bmp";
    Result result = Kit({"picture", in, out});
    ASSERT_EQ(result.status, 0);
    // Both pixels count as transparent or partly so, but only the one with alpha 0 is less than
    // half opaque; 200 of 255 is more than half. That is why the message says 2 and then 1.
    EXPECT_NE(result.err.find("warning: 2 pixels of " + in +
                              " are transparent or partly so (the first at 1,0; 1 less than "
                              "half opaque); the .bmp keeps their own colours"),
              std::string::npos)
        << result.err;
    // The same picture again, over the same out.bmp. With a key the clear pixel is dealt with, so
    // nothing is left to warn about and the note goes to standard output.
    result = Kit({"picture", in, out, "--key", "0xFF00FF"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("1 pixels of " + in +
                              " less than half opaque are now the colour "
                              "key 0xFF00FF"),
              std::string::npos)
        << result.out;
    HResources resources;
    const HBitmap* bitmap =
        resources.GetBitmap(resources.LoadBitmap(folder.Path("out.bmp").c_str()));
    ASSERT_NE(bitmap, nullptr);
    // Only pixel 1 became the key. Pixel 2, with alpha 200, keeps its own blue, which shows that
    // the threshold is half opaque and not fully opaque.
    EXPECT_EQ(bitmap->pixels[0], ToRgb565(kColours[0]));
    EXPECT_EQ(bitmap->pixels[1], ToRgb565(0xFF00FF));
    EXPECT_EQ(bitmap->pixels[2], ToRgb565(kColours[2]));
}

// The transparentColor that --key advises, in whatever case it was typed, is one check
// accepts; a key that is not six hexadecimal digits is refused.
TEST(Picture, TheAdvisedColourKeyIsOneCheckAccepts) {
    TempFolder folder;
    SDL_Surface* s = Surface(SDL_PIXELFORMAT_RGBA32);
    static_cast<std::uint8_t*>(s->pixels)[3] = 0;
    const std::string in = folder.Host() + "/in.png";
    ASSERT_EQ(IMG_SavePNG(s, in.c_str()), 0);
    SDL_FreeSurface(s);
    for (const char* typed : {"0xff00ff", "0XfF00Ff"}) {
        const Result made = Kit({"picture", in, folder.Host() + "/out.bmp", "--key", typed});
        ASSERT_EQ(made.status, 0) << made.err;
        const std::size_t at = made.out.find("set transparentColor=");
        ASSERT_NE(at, std::string::npos) << made.out;
        // Cuts the setting out of the advice: at + 4 skips the word `set` and its space, and the
        // text runs up to the next space. What is tested is therefore exactly what a user would
        // copy into the form file.
        const std::string advised = made.out.substr(at + 4, made.out.find(' ', at + 4) - at - 4);
        EXPECT_EQ(advised, "transparentColor=0xFF00FF") << typed;
        TempFolder skin;
        WriteSkin(skin);
        std::string form = kFormFile;
        // The fixture's setting is 25 characters, 17 for `transparentColor=` and 8 for the colour,
        // and is replaced by the advised one before check reads the skin.
        form.replace(form.find("transparentColor=0xFF00FF"), 25, advised);
        skin.Write("OraculixMainForm.ini", form);
        const Result checked = Kit({"check", skin.Host(), "--screen", "40x60"});
        EXPECT_EQ(checked.out, "0 errors, 0 warnings\n") << typed;
    }
    // The first two have six characters after `0x`, and the usual number parsers would accept a
    // leading space or sign, so counting characters or parsing alone is not enough to refuse them.
    // The third ends in a letter that is no hexadecimal digit.
    for (const char* wrong : {"0x -1234", "0x+FFFFF", "0xFF00FG"}) {
        EXPECT_EQ(Kit({"picture", in, folder.Host() + "/out.bmp", "--key", wrong}).status, 2)
            << wrong;
    }
}

// What the kit prints on standard error, the binary run as a user runs it, with the
// environment's assignments ("NAME=VALUE ...") when given.
std::string StandardError(const std::string& arguments, const std::string& environment = "") {
    // The assignments stand before the command, so the shell sets them for this one run only.
    // `2>&1` puts standard output into the same pipe, so a caller that expects an empty string
    // expects silence on both streams.
    const std::string command =
        environment + " " + std::string(ORACULIX_SKIN_TOOL) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[512];
    // A line longer than the buffer arrives in several pieces, which are simply joined; the exit
    // status that pclose returns is not looked at.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        said += buffer;
    }
    pclose(pipe);
    return said;
}

// libpng's own complaints never reach the user: a PNG it warns about converts silently, one
// it cannot read is the kit's one line with libpng's reason in it.
TEST(Picture, LibpngsOwnLinesStayOffStandardError) {
    TempFolder folder;
    SDL_Surface* s = Surface(SDL_PIXELFORMAT_RGBA32);
    const std::string made = folder.Host() + "/made.png";
    ASSERT_EQ(IMG_SavePNG(s, made.c_str()), 0);
    SDL_FreeSurface(s);
    std::ifstream file(made, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t afterHeader = 8 + 25;  // the signature, then IHDR with its length and CRC
    // The new chunk goes straight after IHDR, at byte 33, because a colour profile has to come
    // before the picture data. Its data is the name `bogus`, a zero, the compression method 0 and
    // an `x`, which is no compressed profile, so libpng complains but can still read the picture.
    // The length of 8 keeps the two zeros.
    const std::string warned = png.substr(0, afterHeader) +
                               PngChunk("iCCP", std::string("bogus\0\0x", 8)) +
                               png.substr(afterHeader);
    folder.Write("warned.png", warned);
    std::string broken = png;
    // Counted from the end, IEND takes 12 bytes and the checksum of the chunk before it 4, so byte
    // size - 20 is in the last four data bytes of that chunk. The exclusive or always changes it,
    // and the checksum no longer matches.
    broken[broken.size() - 20] = static_cast<char>(broken[broken.size() - 20] ^ 0x55);
    folder.Write("broken.png", broken);
    const std::string h = folder.Host();
    EXPECT_EQ(StandardError("picture " + h + "/warned.png " + h + "/out.bmp"), "");
    EXPECT_TRUE(fs::is_regular_file(h + "/out.bmp"));
    const std::string said = StandardError("picture " + h + "/broken.png " + h + "/out2.bmp");
    // rfind with position 0 looks only at the start, so nothing may be printed before the kit's
    // own message; the line count below then rules out anything after it.
    EXPECT_EQ(said.rfind("oraculix-skin picture: " + h +
                             "/broken.png: not a picture that can be "
                             "read (",
                         0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// JPEG loses detail, so the colour is compared with a tolerance: red 200 becomes 200 * 31 / 255 =
// 24 in the five red bits, and 23 to 25 pass. One flat colour keeps the compression error small.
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

// Makes a fixed and a floating font from one TrueType face, loads each with the program's HFont
// and looks for drawn pixels in the glyphs themselves. The face is read from the system's DejaVu
// folder, so that package has to be installed where the tests run.
TEST(Font, BothKindsLoadInTheProgramAndDrawEveryCharacter) {
    TempFolder folder;
    const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (const char* kind : {"--fixed", "--floating"}) {
        const Result result = Kit({"font", face, folder.Host() + "/made", "--size", "12", kind});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        HFont font;
        ASSERT_EQ(font.Load(folder.Path("made.ini").c_str()), 0) << kind;
        EXPECT_EQ(font.Type(),
                  std::string(kind) == "--fixed" ? FontType::Fixed : FontType::Floating);
        const TextSize size = font.TextExtent("Ag\xE9");
        EXPECT_GT(size.width, 12);
        EXPECT_GE(size.height, 12);
        // Every printable character has ink inside its rectangle.
        const auto* bits = static_cast<const std::uint8_t*>(font.Info().bmBits);
        // Codes are Windows-1252 bytes: besides plain ASCII, 0xE9 is an accented e and 0x80 the
        // euro sign, whose Unicode number differs from its byte.
        for (int code : {int{'A'}, int{'g'}, 0xE9, 0x80, int{'~'}}) {
            const Rect g = font.GlyphRect(code);
            bool ink = false;
            for (int y = g.top; y <= g.bottom; ++y) {
                for (int x = g.left; x <= g.right; ++x) {
                    // The bitmap is read as one byte a pixel with the bottom row first, so row y
                    // is bmHeight - 1 - y in memory: in a bitmap 20 high, y = 0 is row 19.
                    // GlyphRect's right and bottom belong to the glyph, hence `<=` in both loops.
                    ink = ink || bits[static_cast<std::size_t>(font.Info().bmHeight - 1 - y) *
                                          static_cast<std::size_t>(font.Info().bmWidthBytes) +
                                      static_cast<std::size_t>(x)] != font.BackgroundColor();
                }
            }
            EXPECT_TRUE(ink) << kind << " code " << code;
        }
    }
}

// A bitmap face (BDF, which FreeType reads) of 8x12 cells with a glyph for each character.
std::string BdfFace(const std::vector<char32_t>& characters) {
    // The box of 8 x 12 starts 2 below the baseline, which agrees with an ascent of 10 and a
    // descent of 2. ISO10646 makes each ENCODING a Unicode number, and CHARS has to equal the
    // number of glyphs that follow.
    std::string face =
        "STARTFONT 2.1\nFONT -test-t-medium-r-normal--12-120-75-75-c-80-iso10646-1\n"
        "SIZE 12 75 75\nFONTBOUNDINGBOX 8 12 0 -2\nSTARTPROPERTIES 4\nPIXEL_SIZE 12\n"
        "FONT_ASCENT 10\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nENDPROPERTIES\nCHARS " +
        std::to_string(characters.size()) + "\n";
    for (char32_t c : characters) {
        face += "STARTCHAR c" + std::to_string(c) + "\nENCODING " + std::to_string(c) +
                "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 12 0 -2\nBITMAP\n";
        for (int row = 0; row < 12; ++row) {
            // 3C is the bits 00111100, so each glyph is the same bar four pixels wide. The tests
            // that use the face ask only whether a character has a glyph, not what it looks like.
            face += "3C\n";
        }
        face += "ENDCHAR\n";
    }
    return face + "ENDFONT\n";
}

// What a face lacks is one line: a warning when the skin's texts do not need it, else an
// error, with nothing written.
TEST(Font, AFaceWithoutTheSkinsLettersIsOneErrorAndNothingWritten) {
    TempFolder folder;
    std::vector<char32_t> latin;
    // 0x20 to 0x7E, the 95 printable ASCII characters. Windows-1252 defines 123 of its 128 upper
    // codes, and those are the 123 the warning below counts as missing.
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        latin.push_back(c);
    }
    folder.Write("greek.bdf", BdfFace({U'\u03B1', U'\u03B2'}));
    folder.Write("latin.bdf", BdfFace(latin));
    const std::string h = folder.Host();
    Result result =
        Kit({"font", h + "/greek.bdf", h + "/font_main.ini", "--size", "12", "--floating"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "oraculix-skin font: " + h +
                              "/greek.bdf has no glyph for 62 characters the skin's texts use (0 "
                              "1 2 3 4 5 6 7 ...), so the font cannot show them; nothing was "
                              "written: choose a face with these letters\n");
    // The folder holds just the two faces, so a refused font leaves no half-made file behind.
    EXPECT_EQ(testing_support::NamesIn(h), (std::set<std::string>{"greek.bdf", "latin.bdf"}));

    // The name may be given with .ini; a skin's language file needs its own letters.
    result = Kit({"font", h + "/latin.bdf", h + "/font_main.ini", "--size", "12", "--floating"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("no glyph for 123 printable Windows-1252 characters"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_regular_file(h + "/font_main.ini"));
    EXPECT_FALSE(fs::exists(h + "/font_main.ini.ini"));
    // Written only now, after the same face has passed: the kit looks for the skin's texts beside
    // the font it makes, and this name brings in byte E7, U+00E7, which the face lacks. The
    // literal is split because `a` would be read as one more hexadecimal digit of the escape.
    folder.Write("languages/fr.mui",
                 "[MAIN]\nName=Fran\xE7"
                 "ais\n[ANSWERS]\na1=Oui\n");
    result = Kit({"font", h + "/latin.bdf", h + "/font_main", "--size", "12", "--floating"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no glyph for 1 characters the skin's texts use (U+00E7)"),
              std::string::npos)
        << result.err;
}

// A NAME ending in an extension of the font's files is mended and said; a folder or a name
// starting with a dot would make files nobody finds (`..ini`, `j.bmp.bmp`) and is refused.
TEST(Font, ANameThatIsAFolderOrHasAnExtensionIsMendedOrRefused) {
    const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        const char* name;  // after the folder
        int status;
        const char* said;
        std::set<std::string> made;
    };
    const Case cases[] = {
        {"j.bmp", 0, "j.bmp names the font ", {"j.ini", "j.bmp", "j.rcs"}},
        {"j.rcs", 0, "j.rcs names the font ", {"j.ini", "j.bmp", "j.rcs"}},
        {"j.ini", 0, "j.ini names the font ", {"j.ini", "j.bmp", "j.rcs"}},
        {".", 2, "does not start with a dot", {}},
        {"", 2, "does not start with a dot", {}},
        {".hidden", 2, "does not start with a dot", {}},
        {"sub", 2, "sub is a folder; give the font's NAME after it", {"sub"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // Made for each case, not just for the one that names it, so `sub` is added to the
        // expected names below every time.
        fs::create_directory(folder.Host() + "/sub");
        const Result result =
            Kit({"font", face, folder.Host() + "/" + c.name, "--size", "12", "--floating"});
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
        // The note on a mended name and the refusals are looked for in both streams together, so
        // the test does not fix which one carries them.
        EXPECT_NE((result.out + result.err).find(c.said), std::string::npos)
            << c.name << "\n"
            << result.out << result.err;
        std::set<std::string> made = c.made;
        made.insert("sub");
        EXPECT_EQ(testing_support::NamesIn(folder.Host()), made) << c.name;
    }
}

// Takes answers from a UTF-8 text file through the kit into current.mui, and from there into the
// main form of a session. The first text must be refused by --fit, as 21 characters of 2 pixels
// make 42; the second must arrive complete.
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
    // The empty line gives no answer, the carriage return is gone, and both `&` and a typed
    // backslash with n have become line breaks. The UTF-8 pair C3 AD has become the single
    // Windows-1252 byte ED.
    EXPECT_EQ(session.Form().answers, (std::vector<std::string>{"Yes", "S\xED\nno", "Oh\nno"}));
    EXPECT_STREQ(session.Form().versionText, "v." ORACULIX_VERSION " Espa\xF1ol");
}

// --fit holds an answer to the ball, as the shipped skins' generator does: a line that fits
// the VGA answer area (352 pixels) but not its ball (300) is refused.
// One fit rule: what the program cuts off the answer area is an error, as check calls it;
// an answer that leaves the shipped skins' crystal ball is a warning; a skin without the ball
// is not measured against one.
TEST(Answers, FitRefusesWhatTheProgramCutsAndWarnsOfTheBall) {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string vga = std::string(source) + "/skins/vga";
    std::string pastBall;
    std::string pastArea;
    {
        skintool::SkinSession session(vga, {480, 640});
        const HFont* font = session.Form().answerLabel->GetFont();
        ASSERT_NE(font, nullptr);
        // The loop stops at the longest row of M that is still at most 300 wide, and the one M
        // added after it makes the first that is wider. Measuring with the label's own font keeps
        // the texts right if the font changes; the assertion makes sure that this one still fits
        // in 352.
        while (TextExtentOf(font, (pastBall + "M").c_str()).width <= 300) {
            pastBall += "M";
        }
        pastBall += "M";
        ASSERT_LE(TextExtentOf(font, pastBall.c_str()).width, 352);
        pastArea = pastBall;
        // Goes on from the same text to the first width above 352, which the program would cut.
        while (TextExtentOf(font, pastArea.c_str()).width <= 352) {
            pastArea += "M";
        }
    }
    TempFolder plain;
    WriteSkin(plain);
    struct Case {
        std::string skin;
        std::string answer;
        int status;
        std::string said;  // "" for nothing said
    };
    // The binary as installed beside the shipped skins, whose ball it knows.
    const Case cases[] = {
        {vga, pastBall, 0, ":2: warning: the answer is 33"},
        {vga, pastArea, 1, ":2: error: the answer is "},
        {plain.Host(), "Yes, beyond all doubt", 1, ":2: error: the answer is 42 pixels wide"},
        {plain.Host(), "Yes, ok", 0, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // The answer under test is on the second line, after one that fits, so the messages have
        // to carry `:2:`.
        folder.Write("answers.txt", "Yes\n" + c.answer + "\n");
        const std::string command = std::string(ORACULIX_SKIN_TOOL) + " answers " + folder.Host() +
                                    "/answers.txt " + folder.Host() + "/out.mui --name X --fit " +
                                    c.skin + " 2> " + folder.Host() + "/err.txt";
        const int status = std::system(command.c_str());
        std::ifstream in(folder.Host() + "/err.txt");
        const std::string err((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        // std::system returns a wait status, not the exit code, so WEXITSTATUS takes the code out
        // of it.
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.answer << "\n" << err;
        if (c.said.empty()) {
            EXPECT_EQ(err, "") << c.answer;
        } else {
            EXPECT_NE(err.find(c.said), std::string::npos) << c.answer << "\n" << err;
        }
        // Only the answer past the ball meets this condition: it is written and warned about, and
        // the warning has to give both sizes and name the skin.
        if (c.skin == vga && c.status == 0) {
            EXPECT_NE(err.find("the ball 300x144 inside the answer area 352x216"),
                      std::string::npos)
                << err;
            EXPECT_NE(err.find("(it leaves the crystal ball of " + vga + ")"), std::string::npos)
                << err;
        }
        // A warning still writes the language file; an error writes none.
        EXPECT_EQ(fs::exists(folder.Host() + "/out.mui"), c.status == 0) << c.answer;
    }
}

// language add warns when it replaces a language of more answers, and a code the program
// ships needs --force, so that a user's file never hides a shipped language by accident.
TEST(Language, AShippedCodeNeedsForceAndFewerAnswersAreSaid) {
    TempFolder skin;
    WriteSkin(skin);
    skin.Write("languages/xx.mui", "[MAIN]\nName=X\n[ANSWERS]\na1=Yes\na2=No\na3=Maybe\n");
    skin.Write("answers.txt", "Yes\nNo\n");
    struct Case {
        std::string code;
        std::string more;
        int status;
        std::string said;
    };
    // The cases share one skin and depend on their order: `de` without --force must come first,
    // since its check expects no de.mui, and the forced run then makes one.
    const Case cases[] = {
        {"de", "", 2, "`de` is a language the program ships; choose another CODE, or give --force"},
        {"de", " --force", 0, ""},
        {"xx", "", 0,
         "warning: " + skin.Host() +
             "/languages/xx.mui held 3 answers and is replaced by 2, so 1 of them are gone"},
        {"yy", "", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string err = skin.Host() + "/err.txt";
        const std::string command = std::string(ORACULIX_SKIN_TOOL) + " language add " + c.code +
                                    " " + skin.Host() + "/answers.txt --name X --skin " +
                                    skin.Host() + c.more + " > /dev/null 2> " + err;
        const int status = std::system(command.c_str());
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.code << c.more << "\n" << said;
        // An empty text here forbids only a warning; other words on standard error are allowed.
        if (c.said.empty()) {
            EXPECT_EQ(said.find("warning"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        // xx.mui was there before the first case, so it exists whatever the command did. For the
        // other codes the file exists exactly when the command succeeded.
        EXPECT_EQ(fs::exists(skin.Host() + "/languages/" + c.code + ".mui"),
                  c.status == 0 || c.code == "xx")
            << c.code;
    }
}

// A character the program cannot show is refused with its line and column, an invisible or
// control one by its code, and nothing is written.
TEST(Answers, ACharacterTheProgramCannotShowNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines and columns count from 1: in `No` followed by a space and the snowman, the snowman is
    // column 4. An escape or control character is given as U+ and its number, because printing it
    // as it is would show nothing or act on the terminal.
    const Case cases[] = {
        {"Yes\nNo \xE2\x98\x83 way\n",
         "2:4: error: no code page the program supports holds `\xE2\x98\x83`; it supports "
         "Windows-1252 (Western), 1250 (Central European), 1251 (Cyrillic), 1253 (Greek), 1254 "
         "(Turkish) and 1257 (Baltic)\n"},
        {"Yes\nNo\xE2\x80\x8Bway\n",
         "2:3: error: U+200B, an invisible character, is in no code page the program draws"},
        {"Yes\tindeed\nNo\n",
         "1:4: error: the control character U+0009 is no character the program shows"},
        {"Yes\nNo\x1B[31m\n", "2:3: error: the control character U+001B"},
        {"Yes\nNo\xC2\x85\n", "2:3: error: the control character U+0085 is no character"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("answers.txt", c.text);
        const std::string out = folder.Host() + "/out.mui";
        const Result result = Kit({"answers", folder.Host() + "/answers.txt", out, "--name", "X"});
        EXPECT_EQ(result.status, 1) << c.error;
        EXPECT_EQ(result.err.rfind(folder.Host() + "/answers.txt:" + c.error, 0), 0u) << result.err;
        EXPECT_FALSE(fs::exists(out)) << c.error;
    }
    TempFolder folder;
    folder.Write("answers.txt", "Yes\n");
    // The same kind of character in --name is an error of the command line, so the status is 2 and
    // not the 1 given for the contents of a file.
    EXPECT_EQ(Kit({"answers", folder.Host() + "/answers.txt", folder.Host() + "/out.mui", "--name",
                   "Tab\there"})
                  .status,
              2);
}

// Makes a skin with the built binary and has check pass it without errors or warnings. A second
// run on the same folder has to fail, so a skin someone has worked on is not overwritten.
TEST(New, CopiesTheShippedSkinAndKeepsWhatExists) {
    TempFolder folder;
    const std::string tool = ORACULIX_SKIN_TOOL;
    const std::string made = folder.Host() + "/mine";
    ASSERT_EQ(std::system((tool + " new " + made + " > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(made + "/OraculixMainForm.ini"));
    EXPECT_EQ(Kit({"check", made}).out, "0 errors, 0 warnings\n");
    EXPECT_NE(std::system((tool + " new " + made + " 2> /dev/null").c_str()), 0);
    ASSERT_EQ(std::system((tool + " new --vga " + folder.Host() + "/vga > /dev/null").c_str()), 0);
    const std::string vga = Kit({"check", folder.Host() + "/vga"}).out;
    // For the larger skin check prints one line before the totals, so the comparison starts after
    // the first line break; for the default skin above the totals are the whole output.
    EXPECT_EQ(vga.substr(vga.find('\n') + 1), "0 errors, 0 warnings\n") << vga;
}

// Gives the commands wrong arguments and unusable files, and expects the right status and a
// telling phrase for each. To add a case, add a line to the table, and the name of its output to
// the list at the end.
TEST(Kit, BadInputToEveryCommandIsAClearMessage) {
    TempFolder folder;
    WriteSkin(folder);
    folder.Write("empty.png", "");
    folder.Write("text.png", "not a picture at all");
    // Only a header that claims 100000 x 100000 pixels, with no picture data after it, so the
    // refusal has to rest on the stated size.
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
        {{"picture", h + "/none.png", h + "/out.bmp"}, 2, "none.png: does not exist"},
        {{"picture", h + "/empty.png", h + "/out.bmp"}, 1, "not a picture that can be read"},
        {{"picture", h + "/text.png", h + "/out.bmp"}, 1, "not a picture that can be read"},
        {{"picture", h + "/huge.bmp", h + "/out.bmp"}, 1, "larger than the program loads"},
        {{"picture", h + "/background.bmp", h + "/no/out.bmp"}, 1, "cannot write"},
        {{"font", h + "/folder.ttf", h + "/f", "--size", "12", "--fixed"},
         2,
         "folder.ttf: is a folder, not a file"},
        {{"font", h + "/text.png", h + "/f", "--size", "12", "--fixed"}, 1, "cannot open"},
        {{"font", face, h + "/f", "--size", "12"}, 2, "one of --fixed and --floating"},
        {{"font", face, h + "/f", "--size", "1000", "--fixed"}, 2, "--size takes"},
        {{"font", face, h + "/no/f", "--size", "12", "--fixed"}, 1, "cannot write"},
        {{"answers", h + "/none.txt", h + "/out.mui", "--name", "X"},
         2,
         "none.txt: does not exist"},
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
    // Looked at once after all the cases, as they share the folder: no refused command may leave
    // an output, nor create the folder `no` that two of them were told to write into.
    for (const char* left : {"out.bmp", "out.mui", "f.ini", "f.bmp", "no"}) {
        EXPECT_FALSE(fs::exists(h + "/" + left)) << left;
    }
}

// The program's pixel loops, run by the kit, warn in the kit's name.
TEST(Kit, WarnsAboutTheProcessorSettingInItsOwnName) {
    TempFolder folder;
    WriteSkin(folder);
    const std::string said = StandardError(
        "preview " + folder.Host() + " " + folder.Host() + "/shown.png", "ORACULIX_CPU=fast");
    // Ends after the first accepted value, so the rest of the list can change without breaking the
    // test.
    const std::string warning = "oraculix-skin: ORACULIX_CPU=fast is none of plain, ";
    const std::size_t at = said.find(warning);
    ASSERT_NE(at, std::string::npos) << said;
    // The warning has to begin a line, so nothing may stand before the kit's name, and the search
    // from at + 1 below shows that it is printed only once.
    EXPECT_TRUE(at == 0 || said[at - 1] == '\n') << said;
    EXPECT_EQ(said.find(warning, at + 1), std::string::npos) << "said twice:\n" << said;
}

}  // namespace
}  // namespace skintool_test
