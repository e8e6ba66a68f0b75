/*
 * Serializes glyph boxes as a count and four edges per code, skipping entry 0.
 */
#include "skintool/formats/rcs_file.h"

#include "skintool/formats/bytes.h"

namespace skintool {

std::vector<std::uint8_t> EncodeRcs(const GlyphBoxes& boxes) {
    ByteWriter out;
    // Must equal the number of records the loop writes.
    out.I32(255);
    for (int code = 1; code < 256; ++code) {
        out.I32(boxes[code].left);
        out.I32(boxes[code].top);
        out.I32(boxes[code].right);
        out.I32(boxes[code].bottom);
    }
    return out.Take();
}

}  // namespace skintool
