// PNG files of 8-bit RGBA pixels, for the program's icons and the skin previews. The image
// data is stored in uncompressed deflate blocks: the files are small and the writer needs
// no compression library.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// rgba: width x height pixels, top row first, 4 bytes each (red, green, blue, alpha).
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tools
