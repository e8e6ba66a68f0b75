/*
 * Builds pictures in memory and encodes them as uncompressed BMP files with 24-bit pixels or 8-bit
 * palette indices. Both encoders write headers first, then any palette, then the rows from the
 * bottom up, each padded to a multiple of four bytes. The sizes in the headers are computed
 * beforehand, so the loops must produce exactly that many bytes.
 */
#include "common/bmp.h"

#include "common/bytes.h"

namespace tools {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteEntries = 256;

// Rounds a row up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
// units, or 16 bytes, 15 of data and 1 of padding.
int RowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void PutHeaders(ByteWriter& out, int width, int height, int bitsPerPixel,
                std::uint32_t paletteEntries) {
    // Palette entries take four bytes each, so pixels start at 14 + 40 = 54 without a palette and
    // at 1078 with 256 entries.
    const std::uint32_t pixelsOffset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(RowBytes(width, bitsPerPixel)) *
                                     static_cast<std::uint32_t>(height);
    out.Bytes("BM");
    out.U32(pixelsOffset + pixelBytes);
    out.U32(0);  // two reserved words
    out.U32(pixelsOffset);
    out.U32(kInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(width));
    out.U32(static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    out.U16(1);                                   // planes
    out.U16(static_cast<std::uint16_t>(bitsPerPixel));
    out.U32(0);  // uncompressed
    out.U32(pixelBytes);
    out.U32(2835);  // 72 dots per inch, both ways
    out.U32(2835);
    out.U32(paletteEntries);
    out.U32(0);  // all colours important
}

void PutPadding(ByteWriter& out, int written, int rowBytes) {
    for (int i = written; i < rowBytes; ++i) {
        out.U8(0);
    }
}

}  // namespace

Picture24 MakePicture24(int width, int height, Rgb8 fill) {
    Picture24 picture;
    picture.width = width;
    picture.height = height;
    // Widening before the multiplication keeps the pixel count from overflowing int.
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
    ByteWriter out;
    PutHeaders(out, picture.width, picture.height, 24, 0);
    const int rowBytes = RowBytes(picture.width, 24);
    // The positive height in the header announces bottom-up rows, so the last row goes first; the
    // other order would show the picture upside down.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb8& pixel = picture.At(x, y);
            // BMP stores blue first, the reverse of the usual red, green, blue.
            out.U8(pixel.blue);
            out.U8(pixel.green);
            out.U8(pixel.red);
        }
        PutPadding(out, picture.width * 3, rowBytes);
    }
    return out.Take();
}

std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture) {
    ByteWriter out;
    PutHeaders(out, picture.width, picture.height, 8, kPaletteEntries);
    // The header was written for kPaletteEntries colours, so the palette must hold that many or
    // the pixel offset would be wrong.
    for (const Rgb8& colour : picture.palette) {
        out.U8(colour.blue);
        out.U8(colour.green);
        out.U8(colour.red);
        // The fourth byte of a palette entry is reserved.
        out.U8(0);
    }
    const int rowBytes = RowBytes(picture.width, 8);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            out.U8(picture.At(x, y));
        }
        PutPadding(out, picture.width, rowBytes);
    }
    return out.Take();
}

}  // namespace tools
