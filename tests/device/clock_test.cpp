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

// Readings around the wrap: a timer set shortly before it is due shortly after, and one that
// came due just before the wrap is due at once, not 2^32 ms later.
TEST(Clock, ReadingsAheadCountAcrossTheWrap) {
    constexpr std::uint32_t kHalfTurn = std::uint32_t{1} << 31;
    struct Case {
        std::uint32_t reading;
        std::uint32_t now;
        std::uint32_t ahead;
    };
    const Case cases[] = {
        {100, 100, 0},                      // now
        {101, 100, 1},                      // the next millisecond
        {99, 100, 0},                       // just gone
        {5, UINT32_MAX - 4, 10},            // ahead, past the wrap
        {0, UINT32_MAX, 1},                 // the wrap itself
        {UINT32_MAX, 0, 0},                 // just gone, before the wrap
        {UINT32_MAX - 9, 5, 0},             // gone, before the wrap
        {UINT32_MAX, UINT32_MAX, 0},        // now, at the last reading
        {kHalfTurn - 1, 0, kHalfTurn - 1},  // the farthest ahead
        {kHalfTurn, 0, 0},                  // half a turn: gone
        {10 + kHalfTurn - 1, 10, kHalfTurn - 1},
        {10 + kHalfTurn, 10, 0},
        {3, kHalfTurn + 4, kHalfTurn - 1},  // the farthest ahead, across the wrap
        {3, kHalfTurn + 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::MillisecondsAhead(c.reading, c.now), c.ahead)
            << "reading " << c.reading << " at " << c.now;
    }
}

// The device clock counts on from its start and wraps at 2^32, also when the start lies
// close to the wrap.
TEST(Clock, ReadingFollowsTheHostClockThroughTheWrap) {
    struct Case {
        device::ClockStart start;
        std::int64_t hostMs;
        std::uint32_t reading;
    };
    const Case cases[] = {
        {{1000, 0}, 1000, 0},
        {{1000, 0}, 1250, 250},
        {{-7, 40}, 3, 50},  // a host clock that reads negative
        {{0, UINT32_MAX - 1}, 1, UINT32_MAX},
        {{0, UINT32_MAX - 1}, 2, 0},
        {{0, UINT32_MAX - 1}, 12, 10},
        {{0, 5}, std::int64_t{1} << 32, 5},  // a whole turn
        {{0, 5}, (std::int64_t{1} << 32) + 1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::DeviceReading(c.start, c.hostMs), c.reading)
            << "start " << c.start.reading << " at host " << c.start.hostMs << ", host "
            << c.hostMs;
    }
}

TEST(Clock, HostDeviceClockWaitsForReadingsAheadOnly) {
    const std::uint32_t now = device::HostDeviceNow();
    EXPECT_EQ(device::HostNanosecondsUntil(now), 0);
    EXPECT_EQ(device::HostNanosecondsUntil(now - 1), 0);
    EXPECT_EQ(device::HostNanosecondsUntil(now - (std::uint32_t{1} << 30)), 0);
    // The clock may move on meanwhile, but not by a minute.
    const std::int64_t minute = device::HostNanosecondsUntil(now + 60000);
    EXPECT_GT(minute, 0);
    EXPECT_LE(minute, std::int64_t{60000} * 1000000);
    EXPECT_GT(minute, std::int64_t{59000} * 1000000);
}

}  // namespace
