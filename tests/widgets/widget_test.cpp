#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/headless_screen.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

using testing_support::FillForm;
using testing_support::FillWidget;
using testing_support::HeadlessScreen;

TEST(Widget, ScreenPositionWalksUpTheTree) {
    HWidget root;
    HWidget middle;
    HWidget leaf;
    middle.AttachTo(&root);
    leaf.AttachTo(&middle);
    middle.x = 5;
    middle.y = 5;
    leaf.x = 10;
    leaf.y = 20;
    leaf.width = 30;
    leaf.height = 10;
    EXPECT_EQ(leaf.GetScreenX(), 15);
    EXPECT_EQ(leaf.GetScreenY(), 25);
    // Rect edges are inclusive: 15 + 30 - 1 = 44 and 25 + 10 - 1 = 34.
    EXPECT_EQ(leaf.GetScreenRect(), (Rect{15, 25, 44, 34}));
    EXPECT_EQ(leaf.GetLocalRect(), (Rect{0, 0, 29, 9}));
    EXPECT_EQ(root.children, std::vector<HWidget*>{&middle});
    EXPECT_EQ(leaf.GetParent(), &middle);
}

// What only the root keeps is the form's: every widget of its tree reaches the same state,
// and a timer asked for anywhere in the tree lands in the one table that runs.
TEST(Widget, EveryWidgetReachesTheRootStateOfItsForm) {
    HForm form{nullptr, 0, nullptr};
    HWidget child;
    HWidget grandchild;
    child.AttachTo(&form);
    grandchild.AttachTo(&child);
    form.rootState.keyMap.keyAction1 = 13;
    const HWidget* const tree[] = {&form, &child, &grandchild};
    for (const HWidget* widget : tree) {
        EXPECT_EQ(widget->GetRootState(), &form.rootState);
        EXPECT_EQ(widget->GetKeyMap().keyAction1, 13);
    }
    EXPECT_EQ(grandchild.AddTimer(&grandchild, 10), 1);
    EXPECT_EQ(child.AddTimer(&child, 10), 2);
    ASSERT_EQ(form.rootState.timers.size(), 2u);
    EXPECT_EQ(form.rootState.timers.at(1).target, &grandchild);
    grandchild.RemoveTimer(2);
    EXPECT_EQ(form.rootState.timers.size(), 1u);
}

// A tree whose root is no form has nowhere to keep a window, a press or a timer.
TEST(Widget, ATreeWithoutAFormHasNoRootState) {
    struct Releases : HWidget {
        void OnPointerUp(std::int32_t, std::int32_t) override { ++heard; }
        int heard = 0;
    };
    HWidget root;
    Releases child;
    child.AttachTo(&root);
    child.width = 10;
    child.height = 10;
    EXPECT_EQ(child.GetRootState(), nullptr);
    EXPECT_EQ(child.GetKeyMap().keyDown, 0);
    EXPECT_EQ(child.AddTimer(&child, 10), -1);
    EXPECT_EQ(root.NextTimerDue(), std::nullopt);
    EXPECT_FALSE(root.CreateFormWindow(nullptr));
    // The press gives the focus, but no press point is kept, so the release finds no child
    // that was pressed.
    root.DispatchPointerDown(5, 5);
    root.DispatchPointerUp(5, 5);
    EXPECT_TRUE(child.HasFocus());
    EXPECT_EQ(child.heard, 0);
    root.Close();  // no window to post to
}

TEST(Widget, NameKeepsAtMost255Characters) {
    HWidget widget;
    EXPECT_EQ(std::u16string(widget.GetName()), u"HWidget");
    const std::u16string longName(300, u'n');
    widget.SetName(longName.c_str());
    EXPECT_EQ(std::u16string(widget.GetName()), longName.substr(0, 255));
}

TEST(Widget, ColourHelpers) {
    const ColorBytes bytes = HWidget::ColorToBytes(0x123456);
    EXPECT_EQ(bytes.red, 0x12);
    EXPECT_EQ(bytes.green, 0x34);
    EXPECT_EQ(bytes.blue, 0x56);
    // The top byte 0xAB is dropped, and 0x12 and 0x56 change places.
    EXPECT_EQ(HWidget::SwapRedBlue(0xAB123456u), 0x563412u);
}

// Geometry changes repaint at once; these count the frames they present.
class WidgetOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen.Attach(root));
        // Whatever attaching drew must not count towards a test's presents.
        headless::ClearDisplayLog();
    }

    int Presents() const {
        int count = 0;
        for (const auto& call : headless::DisplayLog()) {
            count += call.op == device::DisplayOp::Present ? 1 : 0;
        }
        return count;
    }

    HeadlessScreen screen{40, 30};
    FillForm root{0x1111};
    FillWidget child{0x2222, &root};
};

TEST_F(WidgetOnScreen, UnchangedPositionDoesNothingUnchangedWidthStillRepaints) {
    child.SetPosition(child.x, child.y);
    EXPECT_EQ(Presents(), 0);
    child.SetWidth(child.width);
    EXPECT_EQ(Presents(), 1);
    child.SetPosition(3, 4);
    EXPECT_EQ(Presents(), 2);
}

TEST_F(WidgetOnScreen, SameTransparencyRepaintsOnce) {
    child.SetTransparency(0.5);
    child.SetTransparency(0.5);
    EXPECT_EQ(Presents(), 1);
}

TEST_F(WidgetOnScreen, KeyMapComesFromTheRoot) {
    EXPECT_EQ(child.GetKeyMap().keyDown, 40);
    EXPECT_EQ(child.GetKeyMap().keyAction1, 13);
    EXPECT_EQ(child.GetKeyMap().keyAction4, 16);
    EXPECT_EQ(child.GetKeyMap().keyOther[0], 0);
}

}  // namespace

namespace {

TEST(Widget, ExtremeGeometryFromSkinFilesWraps) {
    HWidget root;
    HWidget child;
    child.AttachTo(&root);
    root.x = 1;
    child.x = INT32_MAX;
    child.width = 10;
    child.height = INT32_MIN;
    // INT32_MAX + 1 wraps to INT32_MIN; the right edge then adds 10 - 1, and the local bottom,
    // INT32_MIN - 1, wraps to INT32_MAX.
    EXPECT_EQ(child.GetScreenX(), INT32_MIN);
    EXPECT_EQ(child.GetScreenRect().right, INT32_MIN + 9);
    EXPECT_EQ(child.GetLocalRect().bottom, INT32_MAX);
}

}  // namespace
