/*
 * Tests the state a screen shown in a window keeps: whether it is open, which frame it was given,
 * and a copy of the pixels already sent. TakePresent remembers the caller's frame by its address,
 * while CopyPresent compares the frame with the copy and changes the area passed in to what must
 * be sent. Both are used after a successful Open, and Close ends that state. Pixels are 16 bits
 * each, stored row by row.
 */
#include "device/backends/shown_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Width and height must each match the window's. The 3 x 4 case has as many pixels as the 4 x 3
// window and is still refused.
TEST(ShownScreen, OpensOnceOnAnOpenWindowOfItsSize) {
    struct Case {
        bool windowOpen;
        int windowWidth, windowHeight;
        int width, height;
        bool opens;
    };
    const Case cases[] = {
        {true, 4, 3, 4, 3, true},  {false, 4, 3, 4, 3, false}, {true, 4, 3, 3, 4, false},
        {true, 4, 3, 4, 2, false}, {true, 4, 3, 5, 3, false},
    };
    for (const Case& c : cases) {
        device::ShownScreen screen;
        EXPECT_EQ(screen.Open(c.windowOpen, c.windowWidth, c.windowHeight, c.width, c.height),
                  c.opens);
        EXPECT_EQ(screen.IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_FALSE(
                screen.Open(c.windowOpen, c.windowWidth, c.windowHeight, c.width, c.height))
                << "a screen opens once";
            screen.Close();
            EXPECT_TRUE(screen.Open(c.windowOpen, c.windowWidth, c.windowHeight, c.width, c.height))
                << "and again once closed";
        }
    }
}

TEST(ShownScreen, TakesPresentsOfItsSizeWhileOpen) {
    // Twelve pixels suit 4 x 3 as well as 3 x 4, so the refusal below comes from the shape and not
    // from the pixel count.
    const std::vector<std::uint16_t> frame(12, 7);
    device::ShownScreen screen;
    EXPECT_FALSE(screen.TakePresent(frame.data(), 4, 3));
    ASSERT_TRUE(screen.Open(true, 4, 3, 4, 3));
    EXPECT_EQ(screen.Frame(), nullptr);
    EXPECT_FALSE(screen.TakePresent(frame.data(), 3, 4));
    // A refused present leaves the frame as it was, here still null.
    EXPECT_EQ(screen.Frame(), nullptr);
    EXPECT_TRUE(screen.TakePresent(frame.data(), 4, 3));
    // The same address, not equal pixels: the caller's buffer must live as long as the screen may
    // hand it out.
    EXPECT_EQ(screen.Frame(), frame.data());
    screen.Close();
    EXPECT_EQ(screen.Frame(), nullptr);
    EXPECT_FALSE(screen.HasCopy());
    EXPECT_FALSE(screen.TakePresent(frame.data(), 4, 3));
}

// A 4 x 3 screen: the first present sends all of it, the next ones only what changed, and the
// copy then holds every pixel of the frame.
TEST(ShownScreen, SendsTheFirstFrameWholeThenOnlyTheChanges) {
    std::vector<std::uint16_t> frame(12, 0x1111);
    device::ShownScreen screen;
    ASSERT_TRUE(screen.Open(true, 4, 3, 4, 3));
    EXPECT_FALSE(screen.HasCopy());

    // Right and bottom are inclusive, so {0, 0, 3, 2} covers all of a 4 x 3 screen. The area goes
    // in as the part to present and comes back as the part to send, widened here because there is
    // no copy yet.
    Rect area{1, 1, 2, 1};
    ASSERT_TRUE(screen.CopyPresent(frame.data(), area));
    EXPECT_EQ(area, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(std::vector<std::uint16_t>(screen.Copy(), screen.Copy() + 12), frame);

    area = Rect{0, 0, 3, 2};
    EXPECT_FALSE(screen.CopyPresent(frame.data(), area)) << "nothing changed";

    // The index is y * 4 + x: 1 * 4 + 1 = 5, and 2 * 4 + 3 = 11 below.
    frame[5] = 0x2222;   // (1, 1)
    frame[11] = 0x3333;  // (3, 2)
    frame[0] = 0x4444;   // (0, 0), outside the area presented
    area = Rect{1, 1, 3, 2};
    ASSERT_TRUE(screen.CopyPresent(frame.data(), area));
    EXPECT_EQ(area, (Rect{1, 1, 3, 2}));
    EXPECT_EQ(screen.Copy()[5], 0x2222);
    EXPECT_EQ(screen.Copy()[11], 0x3333);
    EXPECT_EQ(screen.Copy()[0], 0x1111) << "only the area presented is shown";

    screen.ForgetCopy();
    // One pixel is asked for, yet the whole frame is sent, which also brings in the change at (0,
    // 0) left out before.
    area = Rect{2, 2, 2, 2};
    ASSERT_TRUE(screen.CopyPresent(frame.data(), area));
    EXPECT_EQ(area, (Rect{0, 0, 3, 2})) << "a forgotten copy sends the frame whole";
    EXPECT_EQ(std::vector<std::uint16_t>(screen.Copy(), screen.Copy() + 12), frame);
}

TEST(ShownScreen, AWindowWithoutAFrameShowsBlack) {
    device::ShownScreen screen;
    ASSERT_TRUE(screen.Open(true, 2, 2, 2, 2));
    // A null frame fills the copy with zero pixels, so there is a whole copy to show before any
    // present.
    screen.CopyWhole(nullptr);
    ASSERT_TRUE(screen.HasCopy());
    EXPECT_EQ(std::vector<std::uint16_t>(screen.Copy(), screen.Copy() + 4),
              std::vector<std::uint16_t>(4, 0));
}

}  // namespace
