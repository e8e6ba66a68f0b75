// What kind of picture a file holds, told from its first bytes, for messages that say why a
// picture did not load and how to mend it.
#pragma once

#include <string>

namespace skintool {

struct PictureFormat {
    bool readable = false;  // the file could be opened
    bool empty = false;
    bool isBmp = false;
    bool isPng = false;
    int bitsPerPixel = 0;     // .bmp only
    int compression = 0;      // .bmp only
    std::string description;  // "a PNG picture", "a 32-bit .bmp with bit-field masks", ...
    // The size the header gives (PNG, JPEG, GIF, .bmp), so that a picture too large to
    // decode is refused before decoding; 0 when unknown.
    long long width = 0;
    long long height = 0;
};

PictureFormat DescribePicture(const std::string& hostPath);

}  // namespace skintool
