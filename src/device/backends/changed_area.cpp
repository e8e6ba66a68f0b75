/*
 * Compares two frames row by row, passing over equal rows with one memcmp and closing in from both
 * ends of a differing row. The result is the union of those spans, from the first differing row to
 * the last.
 */
#include "device/backends/changed_area.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace device {

bool CutToChanges(const std::uint16_t* now, const std::uint16_t* shown, int width, Rect& area) {
    const auto pitch = static_cast<std::size_t>(width);
    const auto count = static_cast<std::size_t>(area.right - area.left + 1);
    // The bounds start inside out, so the first differing row replaces them; a top of -1 means
    // none was found.
    int top = -1, bottom = -1, left = area.right + 1, right = area.left - 1;
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint16_t* row = now + static_cast<std::size_t>(y) * pitch;
        const std::uint16_t* was = shown + static_cast<std::size_t>(y) * pitch;
        if (std::memcmp(row + area.left, was + area.left, count * 2) == 0) {
            continue;
        }
        int first = area.left;
        // Neither scan needs a bounds check: memcmp has shown that a pixel within the area
        // differs.
        while (row[first] == was[first]) {
            ++first;
        }
        int last = area.right;
        while (row[last] == was[last]) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    if (top < 0) {
        return false;
    }
    area = Rect{left, top, right, bottom};
    return true;
}

}  // namespace device
