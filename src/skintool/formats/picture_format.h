// What kind of picture a file holds, told from its first bytes, for messages that say why a
// picture did not load and how to mend it.
#pragma once

#include <string>

namespace skintool {

// The formats told apart by their first bytes: those the kit reads, and the others that a
// skin author may have, named so that a message can say how to convert them.
enum class PictureKind {
    Unknown,
    Bmp,
    Png,
    Jpeg,
    Gif,
    Webp,
    Tiff,
    Other,  // known by name (SVG, icon, Photoshop, HEIF, AVIF ...) but not read by the kit
};

// The program loads no picture of more pixels (and the kit converts none).
constexpr long long kMostPicturePixels = 16LL * 1024 * 1024;

struct PictureFormat {
    bool readable = false;  // the file could be opened
    bool empty = false;
    PictureKind kind = PictureKind::Unknown;
    bool isBmp = false;
    bool isPng = false;
    int bitsPerPixel = 0;     // .bmp only
    int compression = 0;      // .bmp only
    std::string description;  // "a PNG picture", "a 32-bit .bmp with bit-field masks", ...
    // The size the header gives (PNG, JPEG, GIF, .bmp), never negative, so that a picture too
    // large to decode is refused before decoding; 0 when unknown.
    long long width = 0;
    long long height = 0;
    // Why no conversion can make a picture of the file (its header cut short, its size above
    // kMostPicturePixels); empty when one may.
    std::string fault;
};

PictureFormat DescribePicture(const std::string& hostPath);

}  // namespace skintool
