/*
 * Marks chosen pixels of a 6 x 4 frame as changed and checks that CutToChanges shrinks the area to
 * them, or returns false and leaves it alone when none lies inside.
 */
#include "device/backends/changed_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CutToChanges, TheSmallestRectangleOfTheChangedPixels) {
    struct Case {
        // Index 8 is row 1, column 2. Right and bottom are inclusive, so that single pixel cuts to
        // {2, 1, 2, 1}.
        std::vector<int> changed;  // indices into a 6 x 4 frame
        Rect area;
        bool expected;
        Rect cut;
    };
    const Case cases[] = {
        {{}, {0, 0, 5, 3}, false, {0, 0, 5, 3}},      {{8}, {0, 0, 5, 3}, true, {2, 1, 2, 1}},
        {{7, 16}, {0, 0, 5, 3}, true, {1, 1, 4, 2}},  {{0, 23}, {0, 0, 5, 3}, true, {0, 0, 5, 3}},
        {{0, 23}, {1, 1, 4, 2}, false, {1, 1, 4, 2}},  // changes outside the area do not count
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> shown(24, 0x1234), now(24, 0x1234);
        for (int i : c.changed) {
            now[static_cast<std::size_t>(i)] = 0x4321;
        }
        Rect area = c.area;
        EXPECT_EQ(device::CutToChanges(now.data(), shown.data(), 6, area), c.expected);
        EXPECT_EQ(area.left, c.cut.left);
        EXPECT_EQ(area.top, c.cut.top);
        EXPECT_EQ(area.right, c.cut.right);
        EXPECT_EQ(area.bottom, c.cut.bottom);
    }
}

}  // namespace
