// The one checked allocation: a block the memory cannot give is a false and an empty buffer,
// never an exception, so the file it was for loads as a bad one.
#include "device/buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

// AddressSanitizer ends the program on an allocation it cannot make unless told to return null
// as the C++ library does for a nothrow new.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

TEST(Buffer, AllocatesZeroedAndGivesUpWhatItHeld) {
    device::Buffer<std::uint16_t> buffer;
    ASSERT_TRUE(buffer.Allocate(5));
    ASSERT_EQ(buffer.size(), 5u);
    for (std::uint16_t value : buffer) {
        EXPECT_EQ(value, 0);
    }
    buffer[4] = 7;
    buffer.ShrinkTo(2);
    EXPECT_EQ(buffer.size(), 2u);
    buffer.ShrinkTo(9);  // never grows
    EXPECT_EQ(buffer.size(), 2u);

    device::Buffer<std::uint16_t> moved = std::move(buffer);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_TRUE(buffer.empty());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
    EXPECT_EQ(buffer.data(), nullptr);

    EXPECT_TRUE(moved.Allocate(0));
    EXPECT_TRUE(moved.empty());
}

TEST(Buffer, MemoryThatIsNotThereIsFalseAndEmpty) {
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    for (std::size_t count : {kMost / 8, kMost / 2, kMost}) {  // no memory has it; size overflows
        device::Buffer<std::uint32_t> buffer;
        ASSERT_TRUE(buffer.Allocate(3));
        EXPECT_FALSE(buffer.Allocate(count)) << count;
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.data(), nullptr);
        EXPECT_EQ(buffer.begin(), buffer.end());
    }
}

}  // namespace
