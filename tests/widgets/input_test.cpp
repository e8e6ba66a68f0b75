// Stylus dispatch and focus on a form's tree without a window: every handler call is logged, so
// each case states exactly who heard what, in which order, with which point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

using Log = std::vector<std::string>;

// Sends presses, releases, moves and keys straight to a root form and compares the resulting
// handler calls with an expected log. Recording replaces the handlers of the root and its
// children, and they append to one shared Log that TakeLog empties between steps. The root passes
// keys on to its base class, so real focus navigation runs while pointer handlers only record. A
// child's index is its order of creation, and later children lie on top. Focus shows in three
// places that the tests compare: focusIndex on the root, HasFocus on a widget and the logged gains
// and losses.
constexpr std::uint16_t kUp = 38;
constexpr std::uint16_t kDown = 40;
constexpr std::uint16_t kLeft = 37;
constexpr std::uint16_t kRight = 39;

// Logs every handler call; Base is HWidget for a child, HForm for the root.
template <typename Base>
class Recording : public Base {
  public:
    // The extra arguments go to the base constructor unchanged: none for HWidget, three for HForm.
    template <typename... BaseArguments>
    Recording(std::string label, Log& sharedLog, BaseArguments&&... arguments)
        : Base(std::forward<BaseArguments>(arguments)...), tag(std::move(label)), log(sharedLog) {}

    void OnPointerDown(std::int32_t px, std::int32_t py) override { Note("down", px, py); }
    void OnPointerUp(std::int32_t px, std::int32_t py) override { Note("up", px, py); }
    void OnPointerMove(std::int32_t px, std::int32_t py) override { Note("move", px, py); }
    // With forwardKeys set the key goes to the base class and leaves no entry, so a root's log
    // shows only what its navigation caused.
    void OnKeyUp(std::int16_t key) override {
        if (forwardKeys) {
            Base::OnKeyUp(key);
            return;
        }
        log.push_back(tag + " key " + std::to_string(key));
    }
    // The base handler is not called, yet HasFocus still changes in the tests below, so the flag
    // is set outside this handler.
    void OnFocus(bool gained) override { log.push_back(tag + (gained ? " gained" : " lost")); }

    bool forwardKeys = false;

  private:
    void Note(const char* what, std::int32_t px, std::int32_t py) {
        log.push_back(tag + " " + what + " " + std::to_string(px) + "," + std::to_string(py));
    }

    std::string tag;
    Log& log;
};

using Recorder = Recording<HWidget>;

// A root 200 x 200 with children placed by the test; handlers of the root are logged too.
class InputTest : public ::testing::Test {
  protected:
    // Size and key map are filled in by hand because no screen or settings provide them here.
    // Forwarding keys is needed for the root to navigate at all.
    InputTest() : root("root", log, nullptr, 0, nullptr) {
        root.width = 200;
        root.height = 200;
        root.rootState.keyMap.keyUp = kUp;
        root.rootState.keyMap.keyDown = kDown;
        root.rootState.keyMap.keyLeft = kLeft;
        root.rootState.keyMap.keyRight = kRight;
        root.forwardKeys = true;
    }

    Recorder& AddChild(const std::string& tag, std::int32_t left, std::int32_t top, std::int32_t w,
                       std::int32_t h) {
        // Held by pointer so that references returned earlier stay valid when the vector grows.
        children.push_back(std::make_unique<Recorder>(tag, log));
        Recorder& child = *children.back();
        child.AttachTo(&root);
        child.x = left;
        child.y = top;
        child.width = w;
        child.height = h;
        return child;
    }

    Log TakeLog() {
        Log taken;
        // Swapping empties the log but keeps the object, to which the recorders hold references.
        taken.swap(log);
        return taken;
    }

    // What a release at (upX, upY) after a press at (downX, downY) does.
    Log ReleaseAfterPress(std::int32_t downX, std::int32_t downY, std::int32_t upX,
                          std::int32_t upY) {
        root.DispatchPointerDown(downX, downY);
        // Drops what the press logged, so only the effects of the release are returned.
        TakeLog();
        root.DispatchPointerUp(upX, upY);
        return TakeLog();
    }

    // Declared before root and children, which refer to it, and so destroyed after them; the
    // children go first of all, before the root they are attached to.
    Log log;
    Recording<HForm> root;
    std::vector<std::unique_ptr<Recorder>> children;
};

TEST_F(InputTest, PressGoesToTheTopmostVisibleChildUnderThePoint) {
    AddChild("A", 10, 10, 50, 50);
    Recorder& covering = AddChild("B", 30, 30, 50, 50);
    root.DispatchPointerDown(40, 45);
    // A also contains the point but hears nothing, and the handler runs before the focus moves.
    EXPECT_EQ(TakeLog(), (Log{"root down 40,45", "B down 40,45", "B gained"}));
    EXPECT_EQ(root.focusIndex, 1);
    EXPECT_EQ(root.rootState.pressX, 40);
    EXPECT_EQ(root.rootState.pressY, 45);

    root.DispatchPointerUp(40, 45);
    covering.SetHidden(true);
    TakeLog();
    root.DispatchPointerDown(40, 45);
    // Hiding B did not take its focus away; it loses it only now, before A gains it.
    EXPECT_EQ(TakeLog(), (Log{"root down 40,45", "A down 40,45", "B lost", "A gained"}));
}

TEST_F(InputTest, HiddenChildAloneUnderThePressLeavesItToTheRoot) {
    AddChild("A", 10, 10, 50, 50).SetHidden(true);
    root.DispatchPointerDown(20, 20);
    EXPECT_EQ(TakeLog(), (Log{"root down 20,20"}));
    EXPECT_EQ(root.focusIndex, -1);
    EXPECT_FALSE(root.HasFocus());  // nothing changes when the root already holds the index
}

TEST_F(InputTest, PressOnEmptySpaceMovesTheFocusBackToTheRoot) {
    AddChild("A", 10, 10, 20, 20);
    AddChild("B", 40, 10, 20, 20);
    AddChild("C", 70, 10, 20, 20);
    root.DispatchPointerDown(75, 15);
    root.DispatchPointerUp(75, 15);
    TakeLog();
    root.DispatchPointerDown(150, 150);
    EXPECT_EQ(TakeLog(), (Log{"root down 150,150", "C lost", "root gained"}));
    EXPECT_EQ(root.focusIndex, -1);
}

TEST_F(InputTest, ReleaseOnThePressedChildKeepsItsFocusAndGetsTheScreenPoint) {
    AddChild("A", 10, 20, 50, 50);
    root.DispatchPointerDown(15, 25);
    root.DispatchPointerUp(30, 40);
    // The points are those of the form: local to A, which starts at (10, 20), the press would read
    // 5,5.
    EXPECT_EQ(TakeLog(),
              (Log{"root down 15,25", "A down 15,25", "A gained", "root up 30,40", "A up 30,40"}));
    EXPECT_EQ(root.focusIndex, 0);
    EXPECT_EQ(root.rootState.pressX, -1);
    EXPECT_EQ(root.rootState.pressY, -1);
}

TEST_F(InputTest, ReleaseOverAnotherChildTellsThePressedOneItEndedOutside) {
    AddChild("A", 10, 10, 20, 20);
    AddChild("B", 100, 10, 20, 20);
    // The focus moves before A hears of the release. The point -1,-1 means that it ended outside,
    // and B gets no release because the press did not begin on it.
    EXPECT_EQ(ReleaseAfterPress(15, 15, 105, 15),
              (Log{"root up 105,15", "A lost", "B gained", "A up -1,-1"}));
    EXPECT_EQ(root.focusIndex, 1);
}

TEST_F(InputTest, ReleaseOutsideThePressedChildIsOfferedToALowerChildUnderThePress) {
    AddChild("Low", 0, 0, 100, 100);
    AddChild("High", 40, 40, 20, 20);
    // Children are asked from the top down. High holds the press but not the release, so it gets
    // -1,-1; Low covers 0 to 99 and holds both points, so it gets the real one.
    EXPECT_EQ(ReleaseAfterPress(45, 45, 90, 90),
              (Log{"root up 90,90", "High lost", "Low gained", "High up -1,-1", "Low up 90,90"}));
}

TEST_F(InputTest, PressOnEmptySpaceThenReleaseOnAChildOnlyMovesTheFocus) {
    AddChild("A", 10, 10, 20, 20);
    root.DispatchPointerDown(150, 150);
    root.DispatchPointerUp(15, 15);
    EXPECT_EQ(TakeLog(), (Log{"root down 150,150", "root up 15,15", "A gained"}));
}

TEST_F(InputTest, DraggingOutOfAChildTellsItOnceAndGivesTheFocusToTheRoot) {
    AddChild("A", 10, 10, 20, 20);
    root.DispatchPointerMove(15, 15);
    root.DispatchPointerMove(20, 20);
    // A move gives the focus without any press, and the second move inside A does not report the
    // gain again.
    EXPECT_EQ(TakeLog(), (Log{"root move 15,15", "A move 15,15", "A gained", "root move 20,20",
                              "A move 20,20"}));
    root.DispatchPointerMove(50, 50);
    root.DispatchPointerMove(60, 60);
    EXPECT_EQ(TakeLog(),
              (Log{"root move 50,50", "A move -1,-1", "A lost", "root gained", "root move 60,60"}));
    EXPECT_EQ(root.rootState.lastMoveX, 60);
    EXPECT_EQ(root.rootState.lastMoveY, 60);
}

TEST_F(InputTest, MoveReachesEveryChildUnderThePointFromTheFirst) {
    AddChild("Low", 0, 0, 100, 100);
    AddChild("High", 40, 40, 20, 20);
    root.DispatchPointerMove(45, 45);
    // Unlike a press, a move does not stop at one child: the focus passes through Low and ends on
    // High, the last one under the point.
    EXPECT_EQ(TakeLog(), (Log{"root move 45,45", "Low move 45,45", "Low gained", "High move 45,45",
                              "Low lost", "High gained"}));
}

TEST_F(InputTest, DropLeavesTheFocusAloneWhenTheChildDoesNotHoldIt) {
    AddChild("A", 10, 10, 20, 20);
    AddChild("B", 40, 10, 20, 20);
    root.FocusChild(1, true);
    TakeLog();
    // Neither call names the holder, which is child 1, so both have no effect.
    root.FocusChild(0, false);
    root.FocusChild(-1, false);
    EXPECT_TRUE(TakeLog().empty());
    children[0]->FocusChild(1, false);  // works on the root of the widget it is called on
    EXPECT_EQ(TakeLog(), (Log{"B lost", "root gained"}));
    EXPECT_EQ(root.focusIndex, -1);
}

TEST_F(InputTest, DirectionKeysCycleTheFocusOverTheChildren) {
    struct Case {
        std::uint16_t key;
        std::vector<std::int32_t> indices;  // focusIndex after each of six releases
    };
    // The root's own index -1 is one stop of the cycle, so three children make four steps: down
    // from 2 leads to -1 and then to 0, and up from -1 leads to 2.
    const Case cases[] = {
        {kDown, {0, 1, 2, -1, 0, 1}},
        {kRight, {0, 1, 2, -1, 0, 1}},
        {kUp, {2, 1, 0, -1, 2, 1}},
        {kLeft, {2, 1, 0, -1, 2, 1}},
    };
    AddChild("A", 0, 0, 1, 1);
    AddChild("B", 0, 0, 1, 1);
    AddChild("C", 0, 0, 1, 1);
    for (const Case& c : cases) {
        // The previous case ended on another index. Writing the fields directly restores the start
        // without going through a focus change.
        root.focusIndex = -1;
        for (auto& child : children) {
            child->focused = false;
        }
        for (std::int32_t expected : c.indices) {
            root.OnKeyUp(static_cast<std::int16_t>(c.key));
            EXPECT_EQ(root.focusIndex, expected) << "key " << c.key;
            for (std::size_t i = 0; i < children.size(); ++i) {
                EXPECT_EQ(children[i]->HasFocus(), static_cast<std::int32_t>(i) == expected);
            }
        }
    }
    EXPECT_FALSE(root.HasFocus());  // navigation never touches the root's own flag
}

TEST_F(InputTest, NavigationTellsTheChildrenThatLoseAndGainTheFocus) {
    AddChild("A", 0, 0, 1, 1).SetHidden(true);  // hidden children can hold the focus
    AddChild("B", 0, 0, 1, 1);
    root.OnKeyUp(kDown);
    root.OnKeyUp(kDown);
    root.OnKeyUp(kDown);
    // The third key returns the focus to the root, but the root gets no "gained", unlike after a
    // press on empty space.
    EXPECT_EQ(TakeLog(), (Log{"A gained", "A lost", "B gained", "B lost"}));
}

TEST_F(InputTest, DirectionKeysWithoutChildrenKeepTheFocusOnTheWidget) {
    for (std::uint16_t key : {kDown, kUp}) {
        root.OnKeyUp(static_cast<std::int16_t>(key));
        EXPECT_EQ(root.focusIndex, -1);
    }
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InputTest, OtherKeysGoToTheFocusedChildOnly) {
    AddChild("A", 0, 0, 1, 1);
    // While the root holds the focus, a key that is not a direction reaches nobody.
    root.OnKeyUp(13);
    EXPECT_TRUE(TakeLog().empty());
    root.FocusChild(0, true);
    TakeLog();
    root.OnKeyUp(13);
    root.OnKeyUp(-1);
    EXPECT_EQ(TakeLog(), (Log{"A key 13", "A key -1"}));
}

TEST_F(InputTest, KeyCodesCompareAsSigned16BitValues) {
    AddChild("A", 0, 0, 1, 1);
    // 0xFFF0 is 65520 unsigned but -16 as a signed 16-bit value. Compared at full width without
    // that conversion, the two would not match.
    root.rootState.keyMap.keyDown = 0xFFF0;
    root.OnKeyUp(static_cast<std::int16_t>(-16));
    EXPECT_EQ(root.focusIndex, 0);
}

}  // namespace
