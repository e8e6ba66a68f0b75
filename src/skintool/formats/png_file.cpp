#include "skintool/formats/png_file.h"

#include <png.h>

namespace skintool {

void WidenPixel(std::uint16_t pixel, std::uint8_t* rgb) {
    const unsigned red = pixel >> 11;
    const unsigned green = (pixel >> 5) & 0x3F;
    const unsigned blue = pixel & 0x1F;
    rgb[0] = static_cast<std::uint8_t>(red << 3 | red >> 2);
    rgb[1] = static_cast<std::uint8_t>(green << 2 | green >> 4);
    rgb[2] = static_cast<std::uint8_t>(blue << 3 | blue >> 2);
}

namespace {

// Where libpng's output goes: the staged file of the kit's output.
struct PngSink {
    device::HostOutput* output;
    int handle;
};

// libpng reports errors by calling these; its own lines never reach the user, who gets the
// kit's line naming the file and the system's reason instead.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!sink->output->Write(sink->handle, data, length)) {
        png_error(png, "write");
    }
}
void FlushSink(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor lives across it, and the row
// source does not throw.
bool Encode(PngSink& sink, int width, int height, const RowSource& rows, std::uint8_t* row) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteToSink, FlushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        rows(y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngRows(const std::string& path, int width, int height, const RowSource& rows, bool force,
                  device::OutputFailure& failure) {
    device::HostOutput output(force);
    PngSink sink{&output, output.Begin(path)};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    const bool written =
        sink.handle >= 0 && Encode(sink, width, height, rows, row.data()) && output.Commit();
    failure = output.Failure();
    if (!written && failure.reason.empty()) {
        failure = {path, "the picture could not be encoded", false};
    }
    return written;
}

bool DecodePng(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
               std::string& why) {
    // The simplified interface of libpng keeps its warnings and errors in the image record.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        why = png.message;
        return false;
    }
    if (static_cast<long long>(png.width) * png.height > mostPixels) {
        png_image_free(&png);
        why = LargerThanLoaded(png.width, png.height);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
        why = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace skintool
