/*
 * Turns the 16-bit frames of the headless device into RGB pictures, enlarges them and writes them
 * as PNG. A picture usually goes through FromFrame and Zoomed, then WritePng, which encodes into a
 * ".part" file and renames it into place. The rename step is shared with the kit's other file
 * writer.
 */
#include "skintool/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace skintool {

RgbImage FromFrame(const std::vector<std::uint16_t>& frame, int width, int height) {
    RgbImage image{width, height, {}};
    image.rgb.reserve(frame.size() * 3);
    for (std::uint16_t pixel : frame) {
        const unsigned red = pixel >> 11;
        const unsigned green = (pixel >> 5) & 0x3F;
        const unsigned blue = pixel & 0x1F;
        // Five bits become eight by putting the top bits again below: red 22 gives 176 | 5 = 181,
        // and 181 >> 3 is 22 again. Full strength, 31, reaches 255, which a plain shift would
        // leave at 248.
        image.rgb.push_back(static_cast<std::uint8_t>(red << 3 | red >> 2));
        // Green has six bits, so its shifts differ: 33 gives 132 | 2 = 134.
        image.rgb.push_back(static_cast<std::uint8_t>(green << 2 | green >> 4));
        image.rgb.push_back(static_cast<std::uint8_t>(blue << 3 | blue >> 2));
    }
    return image;
}

RgbImage Zoomed(const RgbImage& image, int zoom) {
    RgbImage out{image.width * zoom, image.height * zoom, {}};
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The whole-number division picks the source pixel: with zoom 3, columns 6 to 8 all
            // come from column 2. zoom must be at least 1.
            const std::size_t from =
                (static_cast<std::size_t>(y / zoom) * static_cast<std::size_t>(image.width) +
                 static_cast<std::size_t>(x / zoom)) *
                3;
            const std::size_t to =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(x)) *
                3;
            std::memcpy(&out.rgb[to], &image.rgb[from], 3);
        }
    }
    return out;
}

bool ReplaceFile(const std::string& temporary, const std::string& path, std::string& error) {
    // rename takes the place of an existing file in one step, but only within one file system;
    // this is why the temporary file lies beside its destination.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

// libpng reports errors by longjmp; nothing with a destructor lives across it.
bool Encode(std::FILE* file, const RgbImage& image) {
    // With no error handlers given, libpng uses its own, which jump to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Either pointer may still be null here; the destroy call copes with both.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Must be set before the first libpng call that can fail. An error in any later call comes
    // back here with a value other than zero, and the structs are freed on this path too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(
            png,
            &image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool encoded = Encode(file, image);
    // Closed whether or not the encoding worked, and before the rename, because the last buffered
    // bytes are written only now and may fail.
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        error = "the picture could not be written";
        std::remove(temporary.c_str());
        return false;
    }
    return ReplaceFile(temporary, path, error);
}

}  // namespace skintool
