#include "skintool/formats/tiff_file.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace skintool {
namespace {

// The most libtiff may take in one allocation: a strip or tile of 16 Mi pixels of four
// 16-bit samples, the largest a picture the program loads can have.
constexpr tmsize_t kMostTiffAllocation = 128 * 1024 * 1024;

// The file in memory, as libtiff reads it: read, seek and size, and a mapping that is the
// bytes themselves, so that strips are not copied.
struct Source {
    const std::vector<std::uint8_t>* bytes;
    toff_t at;
    std::string error;  // libtiff's first complaint
};

tmsize_t ReadSource(thandle_t handle, void* out, tmsize_t count) {
    auto* source = static_cast<Source*>(handle);
    const toff_t size = source->bytes->size();
    if (count < 0 || source->at >= size) {
        return 0;
    }
    const auto taken =
        static_cast<tmsize_t>(std::min<toff_t>(size - source->at, static_cast<toff_t>(count)));
    std::memcpy(out, source->bytes->data() + source->at, static_cast<std::size_t>(taken));
    source->at += static_cast<toff_t>(taken);
    return taken;
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekSource(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<Source*>(handle);
    const toff_t base = whence == SEEK_CUR   ? source->at
                        : whence == SEEK_END ? source->bytes->size()
                                             : 0;
    source->at = base + offset;
    return source->at;
}

int CloseSource(thandle_t) {
    return 0;
}

toff_t SourceSize(thandle_t handle) {
    return static_cast<Source*>(handle)->bytes->size();
}

int MapSource(thandle_t handle, void** base, toff_t* size) {
    auto* source = static_cast<Source*>(handle);
    *base = const_cast<std::uint8_t*>(source->bytes->data());
    *size = source->bytes->size();
    return 1;
}

void UnmapSource(thandle_t, void*, toff_t) {}

int OnTiffError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto* source = static_cast<Source*>(user);
    if (source->error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, arguments);
        source->error = text;
    }
    return 1;
}

int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OpenTiff {
    TIFF* tiff;
    ~OpenTiff() {
        if (tiff != nullptr) {
            TIFFClose(tiff);
        }
    }
};

struct Options {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    ~Options() { TIFFOpenOptionsFree(options); }
};

// libtiff gives a pixel with alpha multiplied by it; the kit keeps a pixel's own colour.
void Unmultiply(std::uint8_t* pixel) {
    const unsigned alpha = pixel[3];
    if (alpha == 0 || alpha == 255) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<std::uint8_t>(std::min(255u, (pixel[c] * 255u + alpha / 2) / alpha));
    }
}

}  // namespace

bool DecodeTiff(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why) {
    Source source{&bytes, 0, {}};
    const Options options;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.options, kMostTiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.options, OnTiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.options, OnTiffWarning, &source);
    // Mapped (the default of "r"), strips are read from the bytes in place, not copied.
    const OpenTiff open{TIFFClientOpenExt("picture", "r", &source, ReadSource, WriteNothing,
                                          SeekSource, CloseSource, SourceSize, MapSource,
                                          UnmapSource, options.options)};
    const auto fail = [&](const std::string& reason) {
        why = !source.error.empty() ? source.error : reason;
        image = RgbaImage{};
        return false;
    };
    if (open.tiff == nullptr) {
        return fail("not a TIFF");
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(open.tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(open.tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0) {
        return fail("its size cannot be read from its header");
    }
    if (static_cast<long long>(width) * height > mostPixels) {
        why = LargerThanLoaded(width, height);
        return false;
    }
    char refusal[1024] = {};
    if (TIFFRGBAImageOK(open.tiff, refusal) != 1) {
        return fail(refusal[0] != '\0' ? std::string(refusal) : "a TIFF libtiff cannot show");
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Each pixel is one 32-bit word, red in its lowest byte, alpha in its highest.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(open.tiff, width, height, raster.data(), ORIENTATION_TOPLEFT,
                                  1) != 1) {
        return fail("the file is damaged");
    }
    for (std::size_t i = 0; i < raster.size(); ++i) {
        std::uint8_t* pixel = &image.rgba[i * 4];
        pixel[0] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
        pixel[1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
        pixel[2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
        pixel[3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
        Unmultiply(pixel);
    }
    return true;
}

}  // namespace skintool
