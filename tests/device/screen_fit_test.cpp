/*
 * Checks how the device's screen is placed in a window and how a point in the window is traced
 * back to a device pixel. FitScreen gives a whole zoom and a corner, which may be negative;
 * DevicePixelAt takes such a corner and zoom, one axis at a time. The last test runs through whole
 * blocks of pixels to show that the two agree.
 */
#include "device/backends/screen_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitScreen, TheLargestWholeZoomThatFitsCentred) {
    struct Case {
        int areaWidth, areaHeight;
        device::ScreenFit fit;
    };
    // A 240 x 320 screen.
    const Case cases[] = {
        {240, 320, {1, 0, 0, 240, 320}},
        {500, 700, {2, 10, 30, 480, 640}},
        {720, 660, {2, 120, 10, 480, 640}},  // the height decides
        {721, 961, {3, 0, 0, 720, 960}},     // odd margins round towards the corner
        {479, 2000, {1, 119, 840, 240, 320}},
        {100, 100, {1, -70, -110, 240, 320}},  // smaller than the screen: zoom 1, overhanging
        {0, 0, {1, -120, -160, 240, 320}},
    };
    for (const Case& c : cases) {
        // For 720 x 660 the width allows 3 and the height 2, so the zoom is 2 and the margins are
        // (720 - 480) / 2 = 120 and (660 - 640) / 2 = 10.
        const device::ScreenFit fit = device::FitScreen(240, 320, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fit.zoom, c.fit.zoom) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.left, c.fit.left) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.top, c.fit.top) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.width, c.fit.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(fit.height, c.fit.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(DevicePixelAt, RoundsTowardsMinusInfinity) {
    struct Case {
        float at;
        int start;
        int zoom;
        std::int32_t pixel;
    };
    // 9.5 from 10 by 2 is -0.25, which must give -1; cutting off the fraction would give 0 and put
    // a point outside the screen on its first pixel.
    const Case cases[] = {
        {10, 10, 2, 0},    {11.9f, 10, 2, 0}, {12, 10, 2, 1}, {9.5f, 10, 2, -1}, {8, 10, 2, -1},
        {7.9f, 10, 2, -2}, {-0.5f, 0, 1, -1}, {0, 0, 1, 0},   {-70, -70, 1, 0},  {0, -70, 1, 70},
        {-1, 0, 3, -1},    {-3, 0, 3, -1},    {-4, 0, 3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::DevicePixelAt(c.at, c.start, c.zoom), c.pixel)
            << c.at << " from " << c.start << " by " << c.zoom;
    }
}

// Every drawable pixel of a device pixel's zoom x zoom block maps back to that device pixel,
// on both sides of the screen's corner.
TEST(DevicePixelAt, UndoesTheFit) {
    for (int zoom = 1; zoom <= 4; ++zoom) {
        for (int start : {-7, 0, 13}) {
            for (int pixel = -5; pixel < 20; ++pixel) {
                for (int offset = 0; offset < zoom; ++offset) {
                    // With start 13, zoom 3 and pixel -2 the block is 7, 8 and 9, and all three
                    // must give -2.
                    const int at = start + pixel * zoom + offset;
                    ASSERT_EQ(device::DevicePixelAt(static_cast<float>(at), start, zoom), pixel)
                        << "drawable " << at << " from " << start << " by " << zoom;
                }
            }
        }
    }
}

}  // namespace
