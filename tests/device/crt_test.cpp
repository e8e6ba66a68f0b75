/*
 * Pins crt::rand to a fixed sequence for seed 1 and to the range 0 to crt::kRandMax.
 */
#include <gtest/gtest.h>

#include "device/backends/headless/control.h"
#include "device/crt.h"

namespace {

TEST(Generator, FollowsTheHandheldSequence) {
    headless::Reset();
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(crt::rand(), 18467);
    EXPECT_EQ(crt::rand(), 6334);
    EXPECT_EQ(crt::rand(), 26500);
}

TEST(Generator, StartsSeededWithOneAndStaysInRange) {
    headless::Reset();
    // No srand call comes before this, so 41 shows that Reset leaves the seed at 1.
    EXPECT_EQ(crt::rand(), 41);
    crt::srand(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        const int value = crt::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, crt::kRandMax);
    }
}

}  // namespace
