// Picture import: every format refused before decoding when its header claims more than the
// program loads (or is cut short), sizes never negative, the formats read through their own
// libraries (CMYK JPEG, WebP, TIFF) in the right colours, and a format not read named with the
// way to convert it.
#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "skin_fixture.h"
#include "skintool/formats/picture_format.h"

namespace skintool_test {
namespace {

using namespace std::string_literals;

// The largest single allocation SDL and SDL_image are let make while a case runs: a picture of
// 16 Mi pixels of 4 bytes, and a little more.
constexpr std::size_t kMostSdlAllocation = 80u * 1024 * 1024;

// Watches every allocation of SDL (SDL_image allocates through it): one above the limit is
// counted and refused, so that a header that makes SDL ask for gigabytes shows as a count.
class SdlAllocations {
  public:
    SdlAllocations() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        real_ = this;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~SdlAllocations() {
        SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
        real_ = nullptr;
    }
    SdlAllocations(const SdlAllocations&) = delete;
    SdlAllocations& operator=(const SdlAllocations&) = delete;

    int TooLarge() const { return tooLarge_; }

  private:
    static bool Refused(std::size_t bytes) {
        if (bytes <= kMostSdlAllocation) {
            return false;
        }
        ++real_->tooLarge_;
        return true;
    }
    static void* Malloc(std::size_t bytes) {
        return Refused(bytes) ? nullptr : real_->malloc_(bytes);
    }
    static void* Calloc(std::size_t count, std::size_t size) {
        const bool overflows = size != 0 && count > SIZE_MAX / size;
        return overflows || Refused(count * size) ? nullptr : real_->calloc_(count, size);
    }
    static void* Realloc(void* memory, std::size_t bytes) {
        return Refused(bytes) ? nullptr : real_->realloc_(memory, bytes);
    }

    static inline SdlAllocations* real_ = nullptr;
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    std::atomic<int> tooLarge_{0};
};

// A message that holds a '-' before a digit prints a negative number; the folder's own name,
// which may hold one, is taken out first.
bool SaysANegativeNumber(std::string said, const std::string& folder) {
    for (std::size_t at = said.find(folder); at != std::string::npos; at = said.find(folder)) {
        said.erase(at, folder.size());
    }
    for (std::size_t at = said.find('-'); at != std::string::npos; at = said.find('-', at + 1)) {
        if (at + 1 < said.size() && said[at + 1] >= '0' && said[at + 1] <= '9') {
            return true;
        }
    }
    return false;
}

// The pixel at x, y (0, 0 the top left) of the 24-bit bottom-up .bmp the kit writes.
std::array<int, 3> PixelAt(const std::string& bmpFile, int x, int y) {
    const auto width = static_cast<std::int32_t>(U32At(bmpFile, bmp::kWidth));
    const auto height = static_cast<std::int32_t>(U32At(bmpFile, bmp::kHeight));
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t at = U32At(bmpFile, bmp::kPixelOffset) +
                           static_cast<std::size_t>(height - 1 - y) * stride +
                           static_cast<std::size_t>(x) * 3;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bmpFile[i]); };
    return {byte(at + 2), byte(at + 1), byte(at)};
}

// A .bmp header claiming 65536 x 65536 24-bit pixels (a surface of 12 GiB), with no rows.
std::string HugeWindowsBmpHeader() {
    std::string file = testing_support::BmpFile(1, 1, 24, 0, "");
    testing_support::PutU32(file, bmp::kWidth, 65536);
    testing_support::PutU32(file, bmp::kHeight, 65536);
    testing_support::PutU32(file, bmp::kCompression, 1);  // RLE8: not the device's, SDL's
    testing_support::PutU16(file, bmp::kBitCount, 8);
    return file.substr(0, 54);
}

// The same with the OS/2 header of 12 bytes: 65535 x 65535.
std::string HugeOs2BmpHeader() {
    std::string file = "BM" + std::string(24, '\0');
    testing_support::PutU32(file, 10, 26);
    testing_support::PutU32(file, 14, 12);
    testing_support::PutU16(file, 18, 65535);
    testing_support::PutU16(file, 20, 65535);
    testing_support::PutU16(file, 22, 1);
    testing_support::PutU16(file, 24, 24);
    return file;
}

// A .bmp cut anywhere in its header is refused by the kit itself, before SDL_image (which
// otherwise reads the size of a file of 27 to 29 bytes and asks for gigabytes), and saying so.
TEST(PictureBounds, ABmpHeaderCutAnywhereIsRefusedBeforeAnyDecoder) {
    TempFolder folder;
    const std::string out = folder.HostPath("out.bmp");
    for (const std::string& whole : {HugeWindowsBmpHeader(), HugeOs2BmpHeader()}) {
        for (std::size_t length = 2; length < whole.size(); ++length) {
            const std::string in = folder.Write("cut.bmp", whole.substr(0, length));
            const SdlAllocations allocations;
            const Result result = Kit({"picture", folder.HostPath("cut.bmp"), out});
            const std::string needed = length < 18 ? "18" : std::to_string(whole.size());
            EXPECT_EQ(result.status, 1) << length;
            EXPECT_EQ(allocations.TooLarge(), 0) << length << " bytes: " << result.err;
            EXPECT_NE(result.err.find("a .bmp whose header is cut short (" +
                                      std::to_string(length) + " of " + needed + " bytes)"),
                      std::string::npos)
                << result.err;
        }
        // Whole, the header is read and its size refused.
        folder.Write("whole.bmp", whole);
        const SdlAllocations allocations;
        const Result result = Kit({"picture", folder.HostPath("whole.bmp"), out});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(allocations.TooLarge(), 0) << result.err;
        EXPECT_NE(result.err.find("is larger than the program loads"), std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The sizes of a .bmp as the format stores them: the width is never negative (read unsigned,
// one above 2^31 is too large), a negative height is a top-down picture of that many rows.
TEST(PictureBounds, ABmpsSizeIsNeverNegative) {
    TempFolder folder;
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        const char* said;
    };
    const Case cases[] = {
        {0x866000A0u, 65537, "2254438560x65537 is larger"},
        {0xFFFFFFFFu, 1, "4294967295x1 is larger"},
        {1, 0x80000000u, "1x2147483648 is larger"},
        {70000, static_cast<std::uint32_t>(-70000), "70000x70000 is larger"},
        {5000, 5000, "5000x5000 is larger"},
    };
    for (const Case& c : cases) {
        std::string file = testing_support::BmpFile(1, 1, 24, 0, std::string(4, '\0'));
        testing_support::PutU32(file, bmp::kWidth, c.width);
        testing_support::PutU32(file, bmp::kHeight, c.height);
        folder.Write("in.bmp", file);
        const std::string in = folder.HostPath("in.bmp");
        const skintool::PictureFormat format = skintool::DescribePicture(in);
        EXPECT_GE(format.width, 0) << c.said;
        EXPECT_GE(format.height, 0) << c.said;
        EXPECT_FALSE(format.fault.empty()) << c.said;
        const Result result = Kit({"picture", in, folder.HostPath("out.bmp")});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(SaysANegativeNumber(result.err, folder.Host())) << result.err;
    }
}

// check names what is wrong with such a .bmp and does not advise a conversion that fails.
TEST(PictureBounds, CheckTellsABmpThatNoConversionMends) {
    struct Case {
        std::string bytes;
        const char* said;
    };
    std::string wide = testing_support::BmpFile(1, 1, 24, 0, std::string(4, '\0'));
    testing_support::PutU32(wide, bmp::kWidth, 0x866000A0u);
    testing_support::PutU32(wide, bmp::kHeight, 65537);
    const Case cases[] = {
        {wide, "2254438560x65537 is larger than the program loads"},
        {HugeWindowsBmpHeader().substr(0, 40), "a .bmp whose header is cut short (40 of 54"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        folder.Write("background.bmp", c.bytes);
        const Result result = Kit({"check", folder.Host()});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("0-bit"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("oraculix-skin picture background.bmp"), std::string::npos)
            << result.out;
        EXPECT_FALSE(SaysANegativeNumber(result.out, folder.Host())) << result.out;
    }
}

std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string HugePng() {
    const std::string header = BigEndian32(40000) + BigEndian32(40000) + "\x08\x06\0\0\0"s;
    return "\x89PNG\r\n\x1A\n"s + PngChunk("IHDR", header) + PngChunk("IDAT", "") +
           PngChunk("IEND", "");
}

std::string HugeGif() {
    // The screen of 65535 x 65535, a global table of 2 colours, an image as large.
    return "GIF89a\xFF\xFF\xFF\xFF\x80\0\0"s + std::string(6, '\0') +
           "\x2C\0\0\0\0\xFF\xFF\xFF\xFF\0\x02\x02\x44\x01\0\x3B"s;
}

// A JPEG libjpeg writes, with the size of its frame header changed to 60000 x 60000.
std::string HugeJpeg(const TempFolder& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    const std::string path = folder.HostPath("small.jpg");
    IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    std::string file = ReadHostFile(path);
    const std::size_t frame = file.find("\xFF\xC0"s);
    if (frame != std::string::npos) {
        file.replace(frame + 5, 4, "\xEA\x60\xEA\x60"s);
    }
    return file;
}

// A TGA header of 65535 x 65535 true-colour pixels.
std::string HugeTga() {
    std::string file(18, '\0');
    file[2] = 2;
    testing_support::PutU16(file, 12, 65535);
    testing_support::PutU16(file, 14, 65535);
    file[16] = 32;
    return file + std::string(64, '\0');
}

// A lossless WebP header of 16384 x 16384 (a 14-bit width and height less one).
std::string HugeWebp() {
    const std::uint32_t bits = 16383u | 16383u << 14;
    const std::string chunk = "\x2F"s + testing_support::U32(bits) + std::string(16, '\0');
    return "RIFF" + testing_support::U32(static_cast<std::uint32_t>(12 + chunk.size())) +
           "WEBPVP8L" + testing_support::U32(static_cast<std::uint32_t>(chunk.size())) + chunk;
}

// A TIFF of 30000 x 30000 grey pixels of which libtiff writes one row.
std::string HugeTiff(const TempFolder& folder) {
    const std::string path = folder.HostPath("huge.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 30000);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 30000);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 30000);
    std::vector<std::uint8_t> row(30000, 128);
    TIFFWriteScanline(tiff, row.data(), 0, 0);
    TIFFClose(tiff);
    return ReadHostFile(path);
}

// Whatever its header claims, no picture makes the kit allocate for more than the program
// loads: each format's size is read and refused before its pixels are decoded.
TEST(PictureBounds, EveryFormatClaimingMoreThanTheProgramLoadsIsRefusedBeforeDecoding) {
    TempFolder folder;
    std::string rle = testing_support::BmpFile(3, 2, 8, 6, std::string(2, '\0'));
    testing_support::PutU32(rle, bmp::kCompression, 1);
    testing_support::PutU32(rle, bmp::kWidth, 20000);
    testing_support::PutU32(rle, bmp::kHeight, 20000);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"huge.png", HugePng(), "40000x40000 is larger than the program loads"},
        {"huge.gif", HugeGif(), "65535x65535 is larger than the program loads"},
        {"huge.jpg", HugeJpeg(folder), "60000x60000 is larger than the program loads"},
        {"huge.tga", HugeTga(), "65535x65535 is larger than the program loads"},
        {"huge.webp", HugeWebp(), "16384x16384 is larger than the program loads"},
        {"huge.tif", HugeTiff(folder), "30000x30000 is larger than the program loads"},
        {"rle.bmp", rle, "20000x20000 is larger than the program loads"},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.bytes);
        const SdlAllocations allocations;
        const Result result = Kit({"picture", folder.HostPath(c.name), folder.HostPath("out.bmp")});
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(allocations.TooLarge(), 0) << c.name;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.name << ": " << result.err;
    }
}

// A TGA of a size the program loads whose header is cut short is refused too: SDL_image would
// read a size of whatever follows.
TEST(PictureBounds, ATgaCutInItsHeaderIsRefused) {
    TempFolder folder;
    folder.Write("cut.tga", HugeTga().substr(0, 15));
    const SdlAllocations allocations;
    const Result result = Kit({"picture", folder.HostPath("cut.tga"), folder.HostPath("out.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(allocations.TooLarge(), 0);
    EXPECT_NE(result.err.find("its size cannot be read from its header"), std::string::npos)
        << result.err;
}

// The six colours of a picture of 3 x 2 blocks of 8 x 8 pixels (a JPEG keeps a flat block
// almost exactly).
const std::uint32_t kBlockColours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x102030};

// One colour as ink: cyan, magenta, yellow and black, 0 none and 255 full.
std::array<std::uint8_t, 4> Ink(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF);
    const int g = static_cast<int>(rgb >> 8 & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    const int light = std::max({r, g, b});
    const auto ink = [&](int channel) {
        return static_cast<std::uint8_t>(light == 0 ? 0
                                                    : 255 - (channel * 255 + light / 2) / light);
    };
    return {ink(r), ink(g), ink(b), static_cast<std::uint8_t>(255 - light)};
}

// A CMYK JPEG of the six blocks, written by libjpeg: as Adobe stores it (its APP14 marker, the
// ink inverted, 255 for none), as YCCK (Adobe's, converted by libjpeg), or as printed without
// the marker.
enum class Cmyk { Adobe, Ycck, Plain };

std::string CmykJpeg(Cmyk form) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = 24;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, form == Cmyk::Ycck ? JCS_YCCK : JCS_CMYK);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.write_Adobe_marker = form == Cmyk::Plain ? FALSE : TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(24 * 4);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < 24; ++x) {
            const std::size_t block = static_cast<std::size_t>(info.next_scanline / 8 * 3 + x / 8);
            const std::array<std::uint8_t, 4> ink = Ink(kBlockColours[block]);
            for (std::size_t c = 0; c < 4; ++c) {
                row[static_cast<std::size_t>(x) * 4 + c] =
                    form == Cmyk::Plain ? ink[c] : static_cast<JSAMPLE>(255 - ink[c]);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(memory), size);
    std::free(memory);
    return file;
}

// A CMYK or YCCK JPEG converts to its own colours and is opaque: its fourth channel is black
// ink, not alpha.
TEST(Picture, CmykAndYcckJpegsConvertToTheirColoursAndAreOpaque) {
    TempFolder folder;
    const std::pair<const char*, Cmyk> forms[] = {
        {"adobe.jpg", Cmyk::Adobe}, {"ycck.jpg", Cmyk::Ycck}, {"plain.jpg", Cmyk::Plain}};
    for (const auto& [name, form] : forms) {
        folder.Write(name, CmykJpeg(form));
        const Result result = Kit(
            {"picture", folder.HostPath(name), folder.HostPath("out.bmp"), "--key", "0xFF00FF"});
        ASSERT_EQ(result.status, 0) << name << result.err;
        EXPECT_EQ(result.err, "") << name;
        EXPECT_EQ(result.out, "") << name << ": nothing is transparent";
        const std::string out = ReadHostFile(folder.HostPath("out.bmp"));
        for (int block = 0; block < 6; ++block) {
            const std::array<int, 3> got = PixelAt(out, block % 3 * 8 + 4, block / 3 * 8 + 4);
            const std::uint32_t want = kBlockColours[block];
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[static_cast<std::size_t>(c)],
                            static_cast<int>(want >> (16 - 8 * c) & 0xFF), 3)
                    << name << " block " << block << " channel " << c;
            }
        }
    }
}

// The six colours of kBlockColours as one pixel each, 3 x 2, RGBA, the last ones as given.
std::vector<std::uint8_t> SixPixels(std::uint8_t lastAlpha) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t c = kBlockColours[i];
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16),
                                 static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                                 static_cast<std::uint8_t>(i == 5 ? lastAlpha : 255)});
    }
    return rgba;
}

std::string LosslessWebp(std::uint8_t lastAlpha) {
    const std::vector<std::uint8_t> rgba = SixPixels(lastAlpha);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 3, 2, 3 * 4, &encoded);
    std::string file(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return file;
}

// An RGB TIFF, or RGBA with unassociated alpha, written by libtiff.
std::string Tiff(const TempFolder& folder, bool alpha, std::uint8_t lastAlpha) {
    const std::string path = folder.HostPath("made.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const std::uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 3);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (alpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::vector<std::uint8_t> rgba = SixPixels(lastAlpha);
    for (std::uint32_t y = 0; y < 2; ++y) {
        std::vector<std::uint8_t> row;
        for (std::size_t i = y * 3; i < y * 3 + 3; ++i) {
            row.insert(row.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i * 4),
                       rgba.begin() + static_cast<std::ptrdiff_t>(i * 4 + samples));
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    return ReadHostFile(path);
}

// WebP and TIFF convert pixel for pixel; a partly transparent pixel keeps its own colour (not
// the one libtiff multiplies by its alpha) and is named.
TEST(Picture, WebpAndTiffConvertPixelForPixel) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool partly;
    };
    const Case cases[] = {
        {"in.webp", LosslessWebp(255), false},
        {"partly.webp", LosslessWebp(160), true},
        {"in.tif", Tiff(folder, false, 255), false},
        {"partly.tif", Tiff(folder, true, 160), true},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.bytes);
        const Result result = Kit({"picture", folder.HostPath(c.name), folder.HostPath("out.bmp")});
        ASSERT_EQ(result.status, 0) << c.name << result.err;
        EXPECT_EQ(result.err.find("1 pixels of") != std::string::npos, c.partly)
            << c.name << result.err;
        const std::string out = ReadHostFile(folder.HostPath("out.bmp"));
        for (int i = 0; i < 6; ++i) {
            const std::array<int, 3> got = PixelAt(out, i % 3, i / 3);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(got[static_cast<std::size_t>(channel)],
                            static_cast<int>(kBlockColours[i] >> (16 - 8 * channel) & 0xFF), 1)
                    << c.name << " pixel " << i;
            }
        }
    }
}

// A format the kit does not read is named, with the command that converts it; one it cannot
// tell says which it reads.
TEST(Picture, AFormatNotReadSaysHowToConvertIt) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "an SVG drawing"},
        {"icon.ico", "\0\0\1\0\1\0"s + std::string(32, '\0'), "a Windows icon (.ico)"},
        {"photo.heic",
         "\0\0\0\x18"
         "ftypheic"s +
             std::string(16, '\0'),
         "a HEIF picture"},
        {"layers.psd", "8BPS\0\1"s + std::string(32, '\0'), "a Photoshop document"},
        {"plain.ppm", "P6\n1 1\n255\n\0\0\0"s, "a Netpbm picture"},
        {"notes.txt", "a few words", "not a picture that can be read (none the kit knows"},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.bytes);
        const std::string in = folder.HostPath(c.name);
        const Result result = Kit({"picture", in, folder.HostPath("out.bmp")});
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("it reads PNG, JPEG, GIF, TGA, WebP, TIFF and .bmp"),
                  std::string::npos)
            << result.err;
        const std::string stem = in.substr(0, in.rfind('.'));
        EXPECT_NE(result.err.find("`convert " + in + " " + stem + ".png`"), std::string::npos)
            << result.err;
    }
    // A file already named .png is not told to be converted onto itself.
    folder.Write("misnamed.png", "<svg/>");
    const Result result =
        Kit({"picture", folder.HostPath("misnamed.png"), folder.HostPath("out.bmp")});
    EXPECT_NE(result.err.find("misnamed-converted.png`"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace skintool_test
