/*
 * Converts pictures held in memory, top row first, into complete .bmp files. The two public
 * encoders build the pixel rows in stored form, upside down and padded, and pass them with a
 * colour table to the local Encode, which fills in the header and leaves the byte layout to
 * bmp::Encode. The Make functions create pictures whose pixel vector matches their width and
 * height, which the encoders rely on.
 */
#include "skintool/formats/bmp_writer.h"

namespace skintool {
namespace {

// 72 / 0.0254 is 2834.6, rounded up.
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Rounds the bits up to whole groups of 32: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// groups, so 16 bytes, of which the last is padding.
std::size_t RowBytes(int width, int bitsPerPixel) {
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

std::vector<std::uint8_t> Encode(int width, int height, int bitsPerPixel,
                                 const std::vector<std::uint32_t>& colorTable,
                                 const std::string& storedRows) {
    const bmp::Header header{width,
                             height,
                             static_cast<std::uint16_t>(bitsPerPixel),
                             static_cast<std::uint32_t>(colorTable.size()),
                             true,
                             kPixelsPerMetre};
    // The rows must arrive already padded and bottom-up, as nothing after this point reorders
    // them.
    const std::string file = bmp::Encode(header, colorTable, storedRows);
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

// The colour 16, 14, 40 becomes 0x100E28, which bmp::Encode stores lowest byte first, so blue
// leads in the file.
std::uint32_t Packed(const Rgb8& colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

}  // namespace

Picture24 MakePicture24(int width, int height, Rgb8 fill) {
    Picture24 picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    return picture;
}

Picture8 MakePicture8(int width, int height, std::uint8_t fill) {
    Picture8 picture;
    picture.width = width;
    picture.height = height;
    picture.indices.assign(static_cast<std::size_t>(width) * height, fill);
    return picture;
}

std::vector<std::uint8_t> EncodeBmp24(const Picture24& picture) {
    const std::size_t rowBytes = RowBytes(picture.width, 24);
    // Zero-filled, so the padding bytes need no step of their own.
    std::string rows(rowBytes * static_cast<std::size_t>(picture.height), '\0');
    for (int y = 0; y < picture.height; ++y) {
        // In a picture 3 rows high, row 0 goes to stored row 2 and row 2 to stored row 0.
        char* row = rows.data() + rowBytes * static_cast<std::size_t>(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const Rgb8& pixel = picture.At(x, y);
            row[3 * x] = static_cast<char>(pixel.blue);
            row[3 * x + 1] = static_cast<char>(pixel.green);
            row[3 * x + 2] = static_cast<char>(pixel.red);
        }
    }
    return Encode(picture.width, picture.height, 24, {}, rows);
}

std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture) {
    std::vector<std::uint32_t> colorTable;
    // All 256 entries are written, used or not, so the pixels start at byte 54 + 1024 = 1078.
    for (const Rgb8& colour : picture.palette) {
        colorTable.push_back(Packed(colour));
    }
    const std::size_t rowBytes = RowBytes(picture.width, 8);
    std::string rows(rowBytes * static_cast<std::size_t>(picture.height), '\0');
    for (int y = 0; y < picture.height; ++y) {
        char* row = rows.data() + rowBytes * static_cast<std::size_t>(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            row[x] = static_cast<char>(picture.At(x, y));
        }
    }
    return Encode(picture.width, picture.height, 8, colorTable, rows);
}

}  // namespace skintool
