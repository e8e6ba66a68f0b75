// The device's own settings, read from the environment: the size of the emulated screen
// (HANDHELD_SCREEN=WIDTHxHEIGHT) and the whole-number zoom of its window on the desktop
// (HANDHELD_ZOOM=N). They belong to the emulated handheld, not to the program it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

struct ScreenSize {
    int width;
    int height;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

inline constexpr ScreenSize kDefaultScreen{240, 320};
inline constexpr int kLargestScreenSide = 4096;
inline constexpr int kLargestZoom = 64;

// "WIDTHxHEIGHT": two decimal numbers from 1 to 4096 joined by a lowercase x, nothing else
// (no sign, no spaces). Nullopt for anything else.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);

// A decimal number from 1 to 64, nothing else. Nullopt for anything else.
std::optional<int> ParseZoom(std::string_view text);

// The screen for a value of HANDHELD_SCREEN (null or empty: unset). Unset gives the default
// 240x320 and leaves warning alone; a value ParseScreenSize refuses gives the default and
// sets warning to the one line (without line end) to show on standard error.
ScreenSize ScreenFromSetting(const char* value, std::string& warning);

// The zoom for a value of HANDHELD_ZOOM (null or empty: unset) and a screen shown in a
// desktop area of usableWidth x usableHeight pixels. Unset, or a value ParseZoom refuses
// (which also sets warning), gives the largest whole zoom at which the screen fits the
// area, and 1 when even that does not fit.
int ZoomFromSetting(const char* value, ScreenSize screen, int usableWidth, int usableHeight,
                    std::string& warning);

// The one line (without line end) to show when a zoom the user asked for (setting: "--zoom
// 8", "HANDHELD_ZOOM=8") gives a window larger than the desktop area; empty when it fits or
// the area is unknown (0).
std::string ZoomWarning(const std::string& setting, int zoom, ScreenSize screen, int usableWidth,
                        int usableHeight);

// The settings of this run, read from the environment once; a refused value is reported on
// standard error once.
ScreenSize DeviceScreen();
int DeviceZoom(int usableWidth, int usableHeight);

}  // namespace device
