// The shipped skin on the desktop: the window shows exactly the frame the system composes
// for it, as the headless device renders that same frame.
#include <gtest/gtest.h>

#include "e2e/headless_frame.h"
#include "e2e/session.h"

namespace e2e {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

class DefaultSkin : public Session {};

TEST_F(DefaultSkin, FirstFrameIsTheComposedSkinPixelForPixel) {
    const std::string folder = MakeProgramFolder("default", ORACULIX_DEFAULT_SKIN);
    const std::vector<std::uint16_t> expected = HeadlessFirstFrame(folder, kWidth, kHeight);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth * kHeight));
    ChildProcess program;
    ASSERT_TRUE(Start(program, folder));
    const Window window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    const auto pixel = [&](int px, int py) { return expected[py * kWidth + px]; };
    EXPECT_TRUE(WaitForPixels(
        window, [&](const Capture& c) { return CountMismatches(c, kWidth, kHeight, pixel) == 0; }))
        << CountMismatches(x.Grab(window), kWidth, kHeight, pixel)
        << " pixels differ from the composed frame";
    x.RequestClose(window);
    ExpectExitZero(program);
}

}  // namespace
}  // namespace e2e
