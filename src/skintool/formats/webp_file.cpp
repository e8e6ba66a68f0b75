/*
 * Decodes a still WebP picture in two steps: the header is read and judged first, and then libwebp
 * writes the pixels straight into the caller's image. Each refusal puts its reason in the caller's
 * string. The image is left untouched until the checks on the header have passed.
 */
#include "skintool/formats/webp_file.h"

#include <webp/decode.h>

namespace skintool {
namespace {

std::string StatusText(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return "not enough memory";
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return "a WebP feature libwebp does not read";
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return "the file is cut short";
        default:
            return "the file is damaged";
    }
}

}  // namespace

bool DecodeWebp(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) {
        why = StatusText(status);
        return false;
    }
    if (features.has_animation != 0) {
        why = "an animated WebP; the kit reads still pictures";
        return false;
    }
    if (features.width <= 0 || features.height <= 0) {
        why = "the file is damaged";
        return false;
    }
    // Judged on the header's figures, before the buffer is sized for them; a picture of exactly
    // mostPixels still passes.
    if (static_cast<long long>(features.width) * features.height > mostPixels) {
        why = LargerThanLoaded(static_cast<unsigned long long>(features.width),
                               static_cast<unsigned long long>(features.height));
        return false;
    }
    image.width = features.width;
    image.height = features.height;
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    // Rows lie without padding, so the stride is four bytes a pixel: 40 for a width of 10.
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.rgba.data(), image.rgba.size(),
                           image.width * 4) == nullptr) {
        // Drops the size and buffer set above, so a failed decode gives back no half-filled
        // picture.
        image = RgbaImage{};
        why = "the file is damaged";
        return false;
    }
    return true;
}

}  // namespace skintool
