/*
 * Checks which widgets a repaint draws, in what order, and which pixels and display calls result.
 * The fixture attaches a root with two overlapping children to a headless screen, paints once so
 * that nothing is left dirty, then zeroes the draw counters and the display log. Each fixture test
 * sets dirty flags, geometry or a clip, calls Repaint on the root, and reads the counters, the
 * back buffer, the presented frame or the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/headless_screen.h"
#include "widgets/widget.h"

namespace {

using testing_support::FillForm;
using testing_support::FillWidget;
using testing_support::HeadlessScreen;
using Call = device::DisplayOp;

// One distinct colour per widget, so a pixel's value tells which widget drew there last.
constexpr std::uint16_t kRoot = 0x1111;
constexpr std::uint16_t kFirst = 0x2222;
constexpr std::uint16_t kSecond = 0x3333;

// A 20 x 10 screen, a root and two overlapping children: first at 2..7, second at 5..11.
class Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen.Attach(root));
        Place(first, 2, 2, 6, 4);
        Place(second, 5, 3, 7, 4);
        root.Paint(nullptr);
        ResetCounts();
    }

    // Writes the fields directly because the geometry setters repaint at once, which would add
    // draws and presents of their own.
    static void Place(HWidget& widget, int x, int y, int w, int h) {
        widget.x = x;
        widget.y = y;
        widget.width = w;
        widget.height = h;
    }

    void ResetCounts() {
        root.draws = first.draws = second.draws = 0;
        root.wholeDraws = first.wholeDraws = second.wholeDraws = 0;
        headless::ClearDisplayLog();
    }

    // Fills the whole back buffer with one value behind the widgets' back, so that a test
    // can see exactly which pixels a paint writes.
    void Scribble(std::uint16_t value) {
        std::fill(root.rootState.pixels, root.rootState.pixels + 20 * 10, value);
    }

    // Rows are 20 pixels long, so (6, 4) is index 86. The 20 here and the 20 * 10 in Scribble must
    // match the size given to screen.
    std::uint16_t Back(int x, int y) const { return root.rootState.pixels[y * 20 + x]; }

    HeadlessScreen screen{20, 10};
    // Must stay ahead of the children, whose constructors take its address.
    FillForm root{kRoot};
    FillWidget first{kFirst, &root};
    FillWidget second{kSecond, &root};
};

TEST_F(Painting, NothingDirtyDrawsNothingButStillLocksAndPresents) {
    root.Repaint(nullptr);
    EXPECT_EQ(root.draws + first.draws + second.draws, 0);
    EXPECT_EQ(headless::DisplayLog(),
              (std::vector<headless::DisplayCall>{{Call::Lock, {0, 0, 0, 0}},
                                                  {Call::Present, {0, 0, 19, 9}}}));
}

TEST_F(Painting, ClipDrawsTheRootThenEachChildUnderItInOrder) {
    Scribble(0);
    // Columns 6..8, rows 4..5: first ends at column 7, so its share is cut to 6..7, while second
    // covers the whole clip.
    const Rect clip{6, 4, 8, 5};
    root.Repaint(&clip);
    EXPECT_EQ(root.lastClip, clip);
    EXPECT_EQ(first.lastClip, (Rect{6, 4, 7, 5}));
    EXPECT_EQ(second.lastClip, (Rect{6, 4, 8, 5}));
    EXPECT_EQ(Back(6, 4), kSecond);  // the later child stays on top
    EXPECT_EQ(Back(5, 4), 0);        // outside the clip nothing is touched
    EXPECT_EQ(Back(9, 4), 0);
    EXPECT_EQ(headless::DisplayLog(), (std::vector<headless::DisplayCall>{
                                          {Call::Lock, {0, 0, 0, 0}},
                                          {Call::SetPresentRect, clip},
                                          {Call::Present, clip},
                                          {Call::SetPresentRect, {0, 0, 19, 9}},
                                      }));
    // Only the clip reached the screen.
    EXPECT_EQ(headless::FramePixel(6, 4), kSecond);
}

TEST_F(Painting, ClipMissingTheRootStillDrawsChildrenThatMeetIt) {
    root.width = 4;  // the root covers 0..3 only
    // A single pixel that lies in both children but right of the narrowed root.
    const Rect clip{6, 3, 6, 3};
    root.Repaint(&clip);
    EXPECT_EQ(root.draws, 0);
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(second.draws, 1);
}

TEST_F(Painting, DirtyChildOutsideTheClipIsDrawnWhole) {
    second.SetDirty(true);
    // Ends at column 1, just short of first at column 2, so only the dirty flag can cause a draw.
    const Rect clip{0, 0, 1, 1};
    root.Repaint(&clip);
    EXPECT_EQ(first.draws, 0);
    EXPECT_EQ(second.wholeDraws, 1);
    EXPECT_FALSE(second.dirty);
}

TEST_F(Painting, HiddenDirtyChildIsSkippedAndStaysDirty) {
    second.SetHidden(true);
    second.SetDirty(true);
    root.SetDirty(true);
    root.Repaint(nullptr);
    EXPECT_EQ(second.draws, 0);
    EXPECT_TRUE(second.dirty);
    second.SetHidden(false);
    root.Repaint(nullptr);
    EXPECT_EQ(second.wholeDraws, 1);
    EXPECT_FALSE(second.dirty);
}

TEST_F(Painting, DirtyRootRedrawsEverything) {
    Scribble(0);
    root.SetDirty(true);
    root.Repaint(nullptr);
    EXPECT_EQ(root.wholeDraws, 1);
    EXPECT_EQ(first.wholeDraws, 1);
    EXPECT_EQ(second.wholeDraws, 1);
    EXPECT_EQ(headless::FramePixel(0, 0), kRoot);
    EXPECT_EQ(headless::FramePixel(3, 3), kFirst);
    EXPECT_EQ(headless::FramePixel(11, 5), kSecond);
}

TEST_F(Painting, ZeroSizedWidgetIsOnlyDrawnWhenDirty) {
    // With width 0 the right edge is 2 + 0 - 1 = 1, left of the left edge, so even a clip of the
    // whole screen does not meet it.
    Place(first, 2, 2, 0, 4);
    const Rect clip{0, 0, 19, 9};
    root.Repaint(&clip);
    EXPECT_EQ(first.draws, 0);
    first.SetDirty(true);
    root.Repaint(nullptr);
    EXPECT_EQ(first.draws, 1);
}

TEST_F(Painting, NothingHappensOutsideTheForeground) {
    headless::SetForeground(nullptr);
    root.SetDirty(true);
    first.SetDirty(true);
    root.Repaint(nullptr);
    EXPECT_EQ(root.draws + first.draws + second.draws, 0);
    EXPECT_TRUE(root.dirty);
    EXPECT_TRUE(first.dirty);
    // Not even the Lock of an idle repaint is issued, and the flags above stay set for a later
    // one.
    EXPECT_TRUE(headless::DisplayLog().empty());
}

// The form is never attached to the screen. It is dirty from construction, and a paint that cannot
// draw must leave it so.
TEST(PaintingWithoutDisplay, StopsBeforeDrawing) {
    HeadlessScreen screen;
    FillForm root{kRoot};
    root.Paint(nullptr);
    EXPECT_EQ(root.draws, 0);
    EXPECT_TRUE(root.dirty);
}

}  // namespace
