/*
 * Runs the application against the headless device and checks its exit code, the input and timer
 * calls that reach the form, and the state left behind. The Program tests arrange input or a
 * failure first, let RunApplication go to its end, then read what RecordingForm noted. The main
 * loop test adds exact clock readings for a timer started by a press. The WindowRouting tests skip
 * RunApplication: they attach a form to a headless screen and drive its window by messages and
 * focus changes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "device/display_kit/display.h"
#include "device/system.h"
#include "device/user.h"
#include "support/headless_screen.h"

namespace {

using testing_support::FillForm;
using testing_support::HeadlessScreen;

// A form that remembers what reached it; its timer of interval 0 counts idle passes.
class RecordingForm : public FillForm {
  public:
    RecordingForm() : FillForm(0x1234) {}
    void OnCreate() override { ++creates; }
    void OnKeyUp(std::int16_t key) override { keysUp.push_back(key); }
    void OnKeyDown(std::int16_t key) override { keysDown.push_back(key); }
    void OnTimer(std::int32_t) override { ++idleSteps; }
    void OnPointerDown(std::int32_t px, std::int32_t py) override { presses.push_back({px, py}); }

    int creates = 0;
    int idleSteps = 0;
    std::vector<std::int16_t> keysUp;
    std::vector<std::int16_t> keysDown;
    std::vector<std::pair<int, int>> presses;
};

class Program : public ::testing::Test {
  protected:
    // Screen size, queued input and arranged failures live in the headless device, outside the
    // fixture, so they are reset before each test.
    void SetUp() override { headless::Reset(); }
    int Run() { return RunApplication(application, form, GetModuleHandleW(nullptr)); }

    HApplication application;
    RecordingForm form;
};

TEST_F(Program, CloseButtonEndsWithZeroBeforeThatIterationsIdlePass) {
    // With interval 0 the due time equals the clock reading it was set from, so the timer is due
    // again at every idle step and counts them.
    form.AddTimer(&form, 0);
    headless::CloseButton();
    EXPECT_EQ(Run(), 0);
    // Two iterations (the paint posted by the activation, then WM_CLOSE) each ran one idle
    // step; the iteration that took WM_QUIT ran none.
    EXPECT_EQ(form.idleSteps, 2);
    EXPECT_EQ(form.creates, 1);
    EXPECT_EQ(form.rootState.display, nullptr);
    EXPECT_EQ(std::u16string(form.GetName()), u"Oraculix");
}

TEST_F(Program, FirstFrameShowsTheWholeScreenSizedForm) {
    headless::SetScreenSize(32, 24);
    headless::CloseButton();
    EXPECT_EQ(Run(), 0);
    // The test gives the form no size, so 32 by 24 must come from the start-up; the last pixel is
    // then (31, 23).
    EXPECT_EQ(form.width, 32);
    EXPECT_EQ(form.height, 24);
    EXPECT_EQ(headless::FramePixel(0, 0), 0x1234);
    EXPECT_EQ(headless::FramePixel(31, 23), 0x1234);
}

TEST_F(Program, KeysReachTheFormAsSigned16BitCodes) {
    headless::KeyDown(40);
    headless::KeyUp(40);
    headless::KeyUp(0x8001);
    headless::CloseButton();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(form.keysDown, std::vector<std::int16_t>{40});
    // 0x8001 is 32769, and as a signed 16-bit value 32769 - 65536 = -32767.
    EXPECT_EQ(form.keysUp, (std::vector<std::int16_t>{40, -32767}));
}

TEST_F(Program, StylusPointsArriveAsUnsigned16BitValues) {
    headless::StylusDown(-5, 7);
    headless::StylusUp(-5, 7);
    headless::CloseButton();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(form.presses.size(), 1u);
    // -5 taken as an unsigned 16-bit value is 65536 - 5 = 65531; 7 stays as it is.
    EXPECT_EQ(form.presses[0], (std::pair<int, int>{65531, 7}));
}

TEST_F(Program, FailuresToStartEndWithOneBeforeTheLoop) {
    struct Case {
        const char* what;
        void (*arrange)();
    };
    const Case cases[] = {
        {"display", [] { headless::FailDisplay(true); }},
        {"window", [] { headless::FailWindow(true); }},
        {"class",
         [] {
             // Takes the class name the form's window would use, T followed by the title, so that
             // it cannot be registered a second time.
             WNDCLASSW taken{};
             taken.lpfnWndProc = DefWindowProcW;
             taken.lpszClassName = u"TOraculix";
             RegisterClassW(&taken);
         }},
    };
    for (const Case& c : cases) {
        // Undoes the failure arranged by the case before, so each case fails for its own reason
        // only.
        headless::Reset();
        RecordingForm fresh;
        // Would count the first idle pass, so a count of 0 shows that the loop was never entered.
        fresh.AddTimer(&fresh, 0);
        c.arrange();
        HApplication app;
        EXPECT_EQ(RunApplication(app, fresh, nullptr), 1) << c.what;
        EXPECT_EQ(fresh.idleSteps, 0) << c.what;
    }
}

TEST_F(Program, SecondStartBringsTheRunningCopyForwardAndEndsWithZero) {
    headless::SimulateRunningCopy(true);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(headless::RunningCopyRaises(), 1);
    // CreateFormWindow returns as soon as it finds the other copy, before it creates a window or
    // opens a display.
    EXPECT_EQ(form.rootState.window, nullptr);
    EXPECT_EQ(form.rootState.display, nullptr);
}

// A widget of the tree closes the program from a timer, as the Cancel button does.
class Closer : public HWidget {
  public:
    void OnTimer(std::int32_t) override { Close(); }
};

TEST_F(Program, CloseOnAnyWidgetEndsTheProgramWithZero) {
    Closer closer;
    closer.AttachTo(&form);
    // The entry is in the form's table but its target is the closer, whose Close climbs to the
    // form to find the window.
    form.AddTimer(&closer, 100);
    EXPECT_EQ(Run(), 0);
    // Nothing else ends this run, and a timer of 100 ms cannot be due before the clock reads 100.
    EXPECT_GE(headless::Time(), 100u);
}

// Starts a 41 ms timer when pressed, as the answer area does, and closes at its second run.
class TimerOnPress : public RecordingForm {
  public:
    void OnPointerDown(std::int32_t, std::int32_t) override {
        pressedAt = GetTimeMs();
        AddTimer(this, 41);
    }
    void OnTimer(std::int32_t id) override {
        runs.push_back({GetTimeMs(), headless::LastWakeTime()});
        // The second run checks the period as well as the first delay. Removing the timer from its
        // own handler is allowed, because RunDueTimer does not touch the entry after the call.
        if (runs.size() == 2) {
            RemoveTimer(id);
            Close();
        }
    }
    // The clock at the press, from which both expected due times are counted.
    std::uint32_t pressedAt = 0;
    std::vector<std::pair<std::uint32_t, std::optional<std::uint32_t>>> runs;
};

TEST(MainLoop, TheSleepBeforeATimerStartedByInputEndsWhenItIsDue) {
    headless::Reset();
    HApplication application;
    TimerOnPress form;
    headless::InjectAt(1000, backend::InputEvent{backend::InputEvent::Kind::StylusDown, 3, 3});
    EXPECT_EQ(RunApplication(application, form, nullptr), 0);
    ASSERT_EQ(form.runs.size(), 2u);
    // Each run came at its due time, and the sleep just before it had been told that time.
    const std::uint32_t pressed = form.pressedAt;
    EXPECT_GE(pressed, 1000u);
    EXPECT_EQ(form.runs[0], (std::pair{pressed + 41, std::optional{pressed + 41}}));
    // RunDueTimer sets the next due time to the clock at the run plus 41, so the second run falls
    // on 41 + 41 = 82 only if the first was not late.
    EXPECT_EQ(form.runs[1], (std::pair{pressed + 82, std::optional{pressed + 82}}));
}

class WindowRouting : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so the tests can rely on an attached window.
    void SetUp() override { ASSERT_TRUE(screen.Attach(form)); }
    HeadlessScreen screen{16, 16};
    RecordingForm form;
};

TEST_F(WindowRouting, PaintOutsideTheForegroundDrawsNothingAndLeavesTheFlags) {
    headless::SetForeground(nullptr);
    // Attaching may already have drawn the form, so the count starts again here.
    form.draws = 0;
    form.SetDirty(false);
    SendMessageW(form.rootState.window, WM_PAINT, 0, 0);
    EXPECT_EQ(form.draws, 0);
    EXPECT_FALSE(form.dirty);
}

TEST_F(WindowRouting, ReactivationRepaintsEverything) {
    headless::FocusLost();
    screen.DrainMessages();
    form.draws = form.wholeDraws = 0;
    form.Repaint(nullptr);  // suspended: nothing is drawn
    EXPECT_EQ(form.draws, 0);
    headless::FocusGained();
    screen.DrainMessages();
    // The test never marks the form dirty, so the whole draw must come from regaining the focus,
    // and it happens once.
    EXPECT_EQ(form.wholeDraws, 1);
}

TEST_F(WindowRouting, TimerMessagesRunKnownTimersOnly) {
    const std::int32_t id = form.AddTimer(&form, 100000);
    const std::uint32_t due = form.rootState.timers.at(id).due;
    SendMessageW(form.rootState.window, WM_TIMER, static_cast<WPARAM>(id), 0);
    SendMessageW(form.rootState.window, WM_TIMER, 77, 0);
    // 77 is not in the table, so only the first message reaches OnTimer, although that timer is
    // still far from due.
    EXPECT_EQ(form.idleSteps, 1);
    // The message leaves the schedule alone; only a run from the idle pass moves the due time.
    EXPECT_EQ(form.rootState.timers.at(id).due, due);
}

}  // namespace
