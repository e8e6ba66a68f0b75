/*
 * Settles the handheld's screen size and the desktop zoom. A command-line option wins, then an
 * environment variable, then the default screen or the zoom that fits the desktop. The parsers
 * only return nullopt for bad text; the FromSetting functions turn that into a warning, which
 * DeviceScreen and DeviceZoom print.
 */
#include "device/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "device/command_line.h"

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
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value from overflowing on long input: with a limit of 64
        // it never passes 649. Leading zeros are accepted.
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
    // Only the first x splits the text, so "240x320x2" leaves "320x2" as the height and is refused
    // there.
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

// warning is written only when the value is refused, so the caller must pass it in empty.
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
    // A usable area of 1920 by 1040 and a 240 by 320 screen give min(8, 3) = 3. A desktop smaller
    // than the screen gives 0, which the clamp lifts to 1. Both screen sides must be nonzero.
    const int fit = std::min(usableWidth / screen.width, usableHeight / screen.height);
    return std::clamp(fit, 1, kLargestZoom);
}

ScreenSize DeviceScreen() {
    // Chosen once and kept for the whole run, even if the command line is reset later.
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

int DeviceZoom(int usableWidth, int usableHeight) {
    if (const std::optional<int> option = StartCommandLine().zoom) {
        return *option;
    }
    // The zoom is worked out anew on each call, since the usable area may differ, but a refused
    // setting is reported only the first time.
    static bool reported = false;
    std::string warning;
    const int zoom = ZoomFromSetting(std::getenv("HANDHELD_ZOOM"), DeviceScreen(), usableWidth,
                                     usableHeight, warning);
    if (!reported) {
        Report(warning);
        reported = true;
    }
    return zoom;
}

}  // namespace device
