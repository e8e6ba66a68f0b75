/*
 * Places the screen by whole-number zoom, and DevicePixelAt undoes that placement on one axis.
 */
#include "device/backends/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace device {

ScreenFit FitScreen(int screenWidth, int screenHeight, int areaWidth, int areaHeight) {
    // A 240x320 screen in 1000x700: min(4, 2) is 2, so 480x640 at left 260, top 30.
    const int zoom = std::max(1, std::min(areaWidth / screenWidth, areaHeight / screenHeight));
    const int width = screenWidth * zoom;
    const int height = screenHeight * zoom;
    return ScreenFit{zoom, (areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

std::int32_t DevicePixelAt(float at, int start, int zoom) {
    const float pixel = (at - static_cast<float>(start)) / static_cast<float>(zoom);
    // A cast alone would turn -0.5 into 0, a pixel on the screen; floor gives -1.
    return static_cast<std::int32_t>(std::floor(pixel));
}

}  // namespace device
