// The pictures the kit writes, read back with libpng for the tests to compare with frames.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace skintool_test {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

inline Decoded ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return decoded;
    }
    image.format = PNG_FORMAT_RGB;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr);
    return decoded;
}

}  // namespace skintool_test
