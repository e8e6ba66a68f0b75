#include "device/backends/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

TEST(Clock, StartsFarFromTheWrapAndDiffersFromStartToStart) {
    constexpr std::uint32_t kLatestStart = std::uint32_t{1} << 31;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t highest = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t start = device::RandomClockStart();
        ASSERT_LE(start, kLatestStart);
        lowest = std::min(lowest, start);
        highest = std::max(highest, start);
    }
    // 1000 draws cover the range: each end is missed with a chance of 2^-1000.
    EXPECT_LT(lowest, kLatestStart / 2);
    EXPECT_GT(highest, kLatestStart / 2);
}

}  // namespace
