#include "skintool/formats/jpeg_file.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace skintool {
namespace {

// A progressive JPEG may hold any number of scans, each going over the whole picture again; a
// picture has a few dozen at most, so more is a damaged or hostile file, not one to spend
// minutes on.
constexpr int kMostScans = 256;
// What libjpeg may hold besides its output rows: the coefficients of a progressive picture of
// 16 Mi pixels in four full-size components take 128 MiB.
constexpr long kMostDecoderMemory = 160L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to
// DecodeJpeg with the text kept. Its warnings (a damaged stream it reads on through) and
// traces go nowhere.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

// Called by libjpeg as it reads; ends the decoding of a file with too many scans.
void OnProgress(j_common_ptr info) {
    if (info->is_decompressor != 0 &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->message, sizeof errors->message,
                      "more than %d scans, which no picture needs", kMostScans);
        std::longjmp(errors->jump, 1);
    }
}

std::uint8_t Scale(unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// One row of libjpeg's output into RGBA.
void ToRgba(const j_decompress_ptr info, const JSAMPLE* in, std::uint8_t* out, bool adobe) {
    for (JDIMENSION x = 0; x < info->output_width; ++x, out += 4) {
        if (info->out_color_space == JCS_GRAYSCALE) {
            out[0] = out[1] = out[2] = in[x];
        } else if (info->out_color_space == JCS_CMYK) {
            // Adobe's CMYK holds 255 for no ink, so each channel is the share of light left.
            const JSAMPLE* p = in + static_cast<std::size_t>(x) * 4;
            const unsigned k = adobe ? p[3] : 255u - p[3];
            for (int c = 0; c < 3; ++c) {
                out[c] = Scale(adobe ? p[c] : 255u - p[c], k);
            }
        } else {
            const JSAMPLE* p = in + static_cast<std::size_t>(x) * 3;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
        out[3] = 255;
    }
}

// The decoding proper. libjpeg reports errors by longjmp, so nothing with a destructor is made
// between the setjmp and the end (the image's rows are sized before, the row buffer belongs to
// libjpeg).
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, jpeg_progress_mgr& progress,
            const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
            std::string& why, bool& tooLarge) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    // Creating clears everything but the error manager.
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = kMostDecoderMemory;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > mostPixels) {
        tooLarge = true;
        why = LargerThanLoaded(info.image_width, info.image_height);
        return false;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
    } else if (info.jpeg_color_space != JCS_GRAYSCALE) {
        info.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) *
                                 static_cast<std::size_t>(info.output_components);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(rowBytes), 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        ToRgba(&info, row[0],
               image.rgba.data() +
                   static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4,
               info.saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = OnJpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    bool tooLarge = false;
    const bool decoded = Decode(info, errors, progress, bytes, mostPixels, image, why, tooLarge);
    if (!decoded && !tooLarge) {
        why = errors.message;
    }
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        image = RgbaImage{};
    }
    return decoded;
}

}  // namespace skintool
