// How a window shows the screen: scaled by the largest whole zoom that fits its drawable
// area, with nearest-neighbour pixels, centred, black around it; and a point of the window
// back in device pixels.
#pragma once

#include <cstdint>

namespace device {

// Where the screen lies in the drawable area: its top-left corner and its size in drawable
// pixels, scaled by zoom. Zoom is at least 1, so that a window smaller than the screen puts
// the screen's corner left of or above its own (left or top negative).
struct ScreenFit {
    int zoom;
    int left;
    int top;
    int width;
    int height;
};
// For a screen of screenWidth x screenHeight device pixels (both above 0) in a drawable area
// of areaWidth x areaHeight pixels.
ScreenFit FitScreen(int screenWidth, int screenHeight, int areaWidth, int areaHeight);

// The device pixel of a point at drawable pixel `at` (fractions allowed: a touch) on an axis
// along which the screen starts at drawable pixel `start`, scaled by zoom. Rounded towards
// minus infinity: a point left of or above the screen is reported beyond its edge.
std::int32_t DevicePixelAt(float at, int start, int zoom);

}  // namespace device
