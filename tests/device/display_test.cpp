// The display kit's back buffer: the frame of the screen in force, zeroed, or no display at
// all when the memory for it is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "device/backends/headless/control.h"
#include "device/display_kit/display.h"
#include "device/user.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class DisplayKit : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::SetScreenSize(24, 16);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.lpszClassName = u"TDisplay";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        window = CreateWindowExW(0, u"TDisplay", u"Display", WS_VISIBLE, 0, 0, 24, 16, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
    }
    void TearDown() override { headless::Reset(); }

    HWND window = nullptr;
};

TEST_F(DisplayKit, GivesAZeroedFrameOfTheScreenInForce) {
    Display* display = Display::Create(window, DisplayParams{0, 0, 0, SWAP_DISCARD});
    ASSERT_NE(display, nullptr);
    const DisplayParams inForce = display->GetParams();
    EXPECT_EQ(inForce.width, 24);
    EXPECT_EQ(inForce.height, 16);

    ASSERT_TRUE(display->Lock());
    const BackBuffer* frame = display->GetBackBuffer();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 24);
    EXPECT_EQ(frame->height, 16);
    EXPECT_EQ(frame->pitch, 48);
    EXPECT_TRUE(std::all_of(frame->pixels, frame->pixels + 24 * 16,
                            [](std::uint16_t pixel) { return pixel == 0; }));
    frame->pixels[24 * 16 - 1] = 0xF800;  // the last pixel of the last row is the frame's own
    display->Present(0);
    EXPECT_EQ(headless::FramePixel(23, 15), 0xF800);
    Display::Destroy(display);
}

// Sizes no memory holds: the pixel count, and on a 32-bit host the count itself, overflow.
TEST_F(DisplayKit, NoMemoryForTheFrameIsNoDisplayAndNoScreen) {
    for (const DisplayParams asked : {DisplayParams{0x10000000, 0x10000000, 0, SWAP_DISCARD},
                                      DisplayParams{0x7FFFFFFF, 0x7FFFFFFF, 0, SWAP_DISCARD}}) {
        EXPECT_EQ(Display::Create(window, asked), nullptr) << asked.width;
        EXPECT_TRUE(headless::Frame().empty()) << "the screen was opened for " << asked.width;
    }
    // Nothing was left half open: the screen's own size still opens.
    Display* display = Display::Create(window, DisplayParams{0, 0, 0, SWAP_DISCARD});
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(headless::Frame().size(), 24u * 16u);
    Display::Destroy(display);
}

}  // namespace
