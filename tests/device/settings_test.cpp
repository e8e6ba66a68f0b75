/*
 * Table tests for reading the screen size and zoom settings from text, and for the wording of the
 * warning about a window larger than the desktop. The two readers hand back a usable value
 * whatever the text is, and a refusal shows only in the warning string passed to them. Each case
 * therefore starts with an empty string and checks both the value and whether a warning was
 * written.
 */
#include "device/setup/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using device::ScreenSize;

// Each side may be 1 to 4096, in plain digits with a small x between them and leading zeros
// allowed. One bad side refuses the whole value: "4097x320" gives 240 x 320, not a mix of the two.
// Unset and empty mean the default and are not worth a warning.
TEST(Settings, ScreenSize) {
    struct Case {
        const char* value;  // null: unset
        ScreenSize expected;
        // Tells an accepted value from a refused one where both give 240 x 320, as "0240x0320" and
        // "240X320" do.
        bool warns;
    };
    const Case cases[] = {
        {nullptr, {240, 320}, false},       {"", {240, 320}, false},
        {"480x640", {480, 640}, false},     {"1x1", {1, 1}, false},
        {"4096x4096", {4096, 4096}, false}, {"0240x0320", {240, 320}, false},
        {"0x320", {240, 320}, true},        {"240x0", {240, 320}, true},
        {"4097x320", {240, 320}, true},     {"99999999999999999999x320", {240, 320}, true},
        {"240X320", {240, 320}, true},      {"240x320x2", {240, 320}, true},
        {"-240x320", {240, 320}, true},     {"+240x320", {240, 320}, true},
        {" 240x320", {240, 320}, true},     {"240x320 ", {240, 320}, true},
        {"240 x 320", {240, 320}, true},    {"x", {240, 320}, true},
        {"240x", {240, 320}, true},         {"x320", {240, 320}, true},
        {"240", {240, 320}, true},          {"large", {240, 320}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        std::string warning;
        EXPECT_EQ(device::ScreenFromSetting(c.value, warning), c.expected);
        EXPECT_EQ(!warning.empty(), c.warns);
        // Holds for every case, since an empty warning has no line break either.
        EXPECT_EQ(warning.find('\n'), std::string::npos);
    }
}

// A given zoom of 1 to 64 is taken as it is, even if the window will not fit: "3" stays 3 on a 100
// x 100 desktop. Otherwise the smaller of the two whole quotients counts, kept within 1 to 64. For
// 240 x 320 on 1920 x 1050 these are 8 and 3, so 3; at a width of 959 the first is 3, at 960 it is
// 4.
TEST(Settings, ZoomGivenOrFittedToTheDesktop) {
    struct Case {
        const char* value;  // null: unset
        ScreenSize screen;
        int usableWidth;
        int usableHeight;
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {"1", {240, 320}, 1920, 1050, 1, false},
        {"3", {240, 320}, 100, 100, 3, false},
        {"64", {240, 320}, 1920, 1050, 64, false},
        // Unset: the largest whole zoom that fits both ways.
        {nullptr, {240, 320}, 1920, 1050, 3, false},
        {"", {240, 320}, 1920, 1050, 3, false},
        {nullptr, {240, 320}, 1024, 768, 2, false},
        {nullptr, {240, 320}, 959, 2000, 3, false},
        {nullptr, {240, 320}, 960, 1280, 4, false},
        {nullptr, {480, 640}, 1920, 1050, 1, false},
        // Not even zoom 1 fits: still 1.
        {nullptr, {4096, 4096}, 1920, 1050, 1, false},
        {nullptr, {240, 320}, 0, 0, 1, false},
        // Very large desktops do not give absurd windows.
        {nullptr, {1, 1}, 100000, 100000, 64, false},
        // Refused values warn and fit instead.
        {"0", {240, 320}, 1920, 1050, 3, true},
        {"65", {240, 320}, 1920, 1050, 3, true},
        {"-2", {240, 320}, 1920, 1050, 3, true},
        {"2.5", {240, 320}, 1920, 1050, 3, true},
        {"2x", {240, 320}, 1920, 1050, 3, true},
        {" 2", {240, 320}, 1920, 1050, 3, true},
        {"99999999999999999999", {240, 320}, 1920, 1050, 3, true},
        {"two", {240, 320}, 1920, 1050, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        std::string warning;
        EXPECT_EQ(
            device::ZoomFromSetting(c.value, c.screen, c.usableWidth, c.usableHeight, warning),
            c.expected);
        EXPECT_EQ(!warning.empty(), c.warns);
    }
}

TEST(Settings, AZoomLargerThanTheDesktopIsOneLine) {
    // The window is 8 * 240 by 8 * 320. Its width equals the desktop's, which still fits, so the
    // height alone brings the warning.
    EXPECT_EQ(device::ZoomWarning("--zoom 8", 8, {240, 320}, 1920, 1050),
              "oraculix: --zoom 8 gives a 1920x2560 window, larger than the desktop's 1920x1050, "
              "so only part of it shows; zoom 3 fits.");
    // The first argument goes into the text unchanged, so the caller names the place the zoom came
    // from.
    EXPECT_EQ(device::ZoomWarning("HANDHELD_ZOOM=2", 2, {480, 640}, 1920, 1050),
              "oraculix: HANDHELD_ZOOM=2 gives a 960x1280 window, larger than the desktop's "
              "1920x1050, so only part of it shows; zoom 1 fits.");
    EXPECT_EQ(device::ZoomWarning("--zoom 3", 3, {240, 320}, 1920, 1050), "");
    // A desktop of 0 x 0 gives no warning, however large the window.
    EXPECT_EQ(device::ZoomWarning("--zoom 64", 64, {240, 320}, 0, 0), "");
}

}  // namespace
