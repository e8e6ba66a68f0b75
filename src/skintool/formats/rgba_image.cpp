/*
 * Builds the refusal text for an oversized picture; the limit it quotes is fixed text.
 */
#include "skintool/formats/rgba_image.h"

namespace skintool {

std::string LargerThanLoaded(unsigned long long width, unsigned long long height) {
    return std::to_string(width) + "x" + std::to_string(height) +
           " is larger than the program loads (16 Mi pixels)";
}

}  // namespace skintool
