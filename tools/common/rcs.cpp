/*
 * Flattens a table of glyph rectangles into a run of integers and back, and adds up the same
 * rectangles to measure a line of text.
 */
#include "common/rcs.h"

#include <algorithm>

#include "common/bytes.h"

namespace tools {

std::vector<std::uint8_t> EncodeRcs(const GlyphBoxes& boxes) {
    ByteWriter out;
    // Code 0 gets no rectangle, so the count is 255 and the first four numbers belong to code 1.
    out.I32(255);
    for (int code = 1; code < 256; ++code) {
        out.I32(boxes[code].left);
        out.I32(boxes[code].top);
        out.I32(boxes[code].right);
        out.I32(boxes[code].bottom);
    }
    return out.Take();
}

bool DecodeRcs(const std::vector<std::uint8_t>& file, GlyphBoxes& boxes) {
    ByteReader in(file);
    const std::int32_t count = in.I32();
    boxes.fill(GlyphBox{});
    // A count of 100 leaves codes 101 to 255 at the default box; a count above 255 stops at the
    // table's end.
    for (int code = 1; code < 256 && code <= count; ++code) {
        boxes[code].left = in.I32();
        boxes[code].top = in.I32();
        boxes[code].right = in.I32();
        boxes[code].bottom = in.I32();
    }
    return in.Ok() && count >= 0;
}

TextSize MeasureLine(const GlyphBoxes& boxes, std::string_view line) {
    TextSize size;
    for (char c : line) {
        const GlyphBox& box = boxes[static_cast<std::uint8_t>(c)];
        size.width += box.Width();
        size.height = std::max(size.height, box.Height());
    }
    return size;
}

}  // namespace tools
