/*
 * Settles the screen size and window zoom from the command line, then the HANDHELD_SCREEN and
 * HANDHELD_ZOOM variables, then a default or a fit to the desktop. The parsers and the functions
 * that are handed a setting only give back values and warnings; DeviceScreen and DeviceZoom read
 * the real sources and print to stderr. The screen is fixed at its first use, while the zoom is
 * worked out on each call from the desktop size given.
 */
#include "device/setup/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "device/setup/command_line.h"

namespace {

// A whole decimal number from 1 to largest; nullopt for anything else.
std::optional<int> ParseWholeNumber(std::string_view text, int largest) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The limit is tested after every digit, so value never goes past largest * 10 + 9 (40969
        // for 4096) and cannot overflow however long the text is. Leading zeros pass: 007 is 7.
        value = value * 10 + (c - '0');
        if (value > largest) {
            return std::nullopt;
        }
    }
    if (value < 1) {
        return std::nullopt;
    }
    return value;
}

bool IsUnset(const char* value) {
    return value == nullptr || value[0] == '\0';
}

void Report(const std::string& warning) {
    if (!warning.empty()) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
}

}  // namespace

namespace device {

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    // Cuts at the first x, so 240x320x2 leaves 320x2 as the height and is refused.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = ParseWholeNumber(text.substr(0, cross), kLargestScreenSide);
    const std::optional<int> height = ParseWholeNumber(text.substr(cross + 1), kLargestScreenSide);
    if (!width || !height) {
        return std::nullopt;
    }
    return ScreenSize{*width, *height};
}

std::optional<int> ParseZoom(std::string_view text) {
    return ParseWholeNumber(text, kLargestZoom);
}

ScreenSize ScreenFromSetting(const char* value, std::string& warning) {
    if (IsUnset(value)) {
        return kDefaultScreen;
    }
    if (const std::optional<ScreenSize> size = ParseScreenSize(value)) {
        return *size;
    }
    warning = "oraculix: HANDHELD_SCREEN=\"" + std::string(value).substr(0, 40) +
              "\" is not WIDTHxHEIGHT with sizes from 1 to 4096; using 240x320.";
    return kDefaultScreen;
}

int ZoomFromSetting(const char* value, ScreenSize screen, int usableWidth, int usableHeight,
                    std::string& warning) {
    if (!IsUnset(value)) {
        if (const std::optional<int> zoom = ParseZoom(value)) {
            return *zoom;
        }
        warning = "oraculix: HANDHELD_ZOOM=\"" + std::string(value).substr(0, 40) +
                  "\" is not a whole number from 1 to 64; fitting the window to the desktop.";
    }
    // The largest whole zoom that fits both ways: 240x320 on 1920x1080 gives min(8, 3) = 3. A
    // screen larger than the desktop gives 0, which is raised to 1. The screen's sides must not be
    // 0.
    const int fit = std::min(usableWidth / screen.width, usableHeight / screen.height);
    return std::clamp(fit, 1, kLargestZoom);
}

ScreenSize DeviceScreen() {
    // Run once for the process, so the warning shows once and later changes of the variable have
    // no effect.
    static const ScreenSize screen = [] {
        std::string warning;
        if (const std::optional<ScreenSize> option = StartCommandLine().screen) {
            return *option;
        }
        const ScreenSize size = ScreenFromSetting(std::getenv("HANDHELD_SCREEN"), warning);
        Report(warning);
        return size;
    }();
    return screen;
}

std::string ZoomWarning(const std::string& setting, int zoom, ScreenSize screen, int usableWidth,
                        int usableHeight) {
    const long width = static_cast<long>(screen.width) * zoom;
    const long height = static_cast<long>(screen.height) * zoom;
    // A desktop side of 0 or less gives no warning. At zoom 4, 240x320 becomes 960x1280, too tall
    // for 1920x1080, and zoom 3 is named as the one that fits.
    if (usableWidth <= 0 || usableHeight <= 0 || (width <= usableWidth && height <= usableHeight)) {
        return "";
    }
    const int fit = std::max(1, std::min(usableWidth / screen.width, usableHeight / screen.height));
    return "oraculix: " + setting + " gives a " + std::to_string(width) + "x" +
           std::to_string(height) + " window, larger than the desktop's " +
           std::to_string(usableWidth) + "x" + std::to_string(usableHeight) +
           ", so only part of it shows; zoom " + std::to_string(fit) + " fits.";
}

int DeviceZoom(int usableWidth, int usableHeight) {
    static bool reported = false;
    std::string warning;
    int zoom = 0;
    std::string setting;
    if (const std::optional<int> option = StartCommandLine().zoom) {
        zoom = *option;
        setting = "--zoom " + std::to_string(zoom);
    } else {
        const char* value = std::getenv("HANDHELD_ZOOM");
        zoom = ZoomFromSetting(value, DeviceScreen(), usableWidth, usableHeight, warning);
        if (!IsUnset(value) && warning.empty()) {
            setting = "HANDHELD_ZOOM=" + std::to_string(zoom);
        }
    }
    // setting stays empty for a fitted zoom or a bad variable, so the warning about the bad value
    // is not overwritten here.
    if (!setting.empty()) {
        warning = ZoomWarning(setting, zoom, DeviceScreen(), usableWidth, usableHeight);
    }
    if (!reported) {
        Report(warning);
        // Set by the first call even with nothing to report, so a later call for another desktop
        // size prints nothing.
        reported = true;
    }
    return zoom;
}

}  // namespace device
