/*
 * Tests the window, message, clock and module functions on the headless device, which stands in
 * for the display and its input. Messages reach a test by two ways: those sent straight to the
 * window procedure are logged by RecordingProc, and those waiting in the queue are collected by
 * TakeAll. Which of the two holds a message is part of what is tested. The log and the device's
 * state are shared by the whole process, so they are cleared before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/system.h"
#include "device/user.h"

namespace {

// A window procedure is a plain function without access to the fixture, so its log lives here.
std::vector<UINT>& Received() {
    static std::vector<UINT> received;
    return received;
}

// Passing each message on keeps the default behaviour, which the closing of a window depends on.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Received().push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // A class name registers only once, so the reset must also forget the TTest class of an
        // earlier test, or the registration below fails.
        headless::Reset();
        Received().clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = u"TTest";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }

    HWND Create() {
        return CreateWindowExW(0, u"TTest", u"Test", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               nullptr, nullptr);
    }

    // Empties the queue without dispatching, so the window procedure sees none of these messages
    // unless the test dispatches them itself.
    std::vector<MSG> TakeAll() {
        std::vector<MSG> taken;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(message);
            // Keeps the quit message as the last one taken and leaves whatever might follow it in
            // the queue for the test to find.
            if (message.message == WM_QUIT) {
                break;
            }
        }
        return taken;
    }
};

TEST_F(WindowManager, AClassRegistersOnce) {
    WNDCLASSW again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = u"TTest";
    EXPECT_EQ(RegisterClassW(&again), 0);
}

TEST_F(WindowManager, LifeOfAWindow) {
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    HWND window = Create();
    ASSERT_NE(window, nullptr);
    // WM_CREATE is handled before CreateWindowExW returns.
    EXPECT_EQ(Received(), std::vector<UINT>{WM_CREATE});
    // WS_VISIBLE alone does not bring the window to the foreground; ShowWindow does.
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), window);
    UpdateWindow(window);
    // No message loop has run yet, so activation and painting went straight to the procedure.
    EXPECT_EQ(Received(), (std::vector<UINT>{WM_CREATE, WM_ACTIVATE, WM_PAINT}));

    // The default procedure turns WM_CLOSE into destroying the window.
    PostMessageW(window, WM_CLOSE, 0, 0);
    // A posted message has no effect until it is dispatched, so the window still exists up to this
    // loop.
    for (const MSG& message : TakeAll()) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(Received().back(), WM_DESTROY);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(FindWindowW(u"TTest", u"Test"), nullptr);
}

TEST_F(WindowManager, TextsForAScreenReaderReachTheShownWindow) {
    using Texts = std::vector<std::string>;
    // Before the window exists the latest text waits for it.
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, u"first"));
    // Replaces the waiting "first", which is never announced.
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, u"v.1 Fran\u00E7ais"));
    EXPECT_TRUE(headless::AnnouncedTexts().empty());
    HWND window = Create();
    ASSERT_NE(window, nullptr);
    // Texts arrive as UTF-8, where U+00E7 becomes the bytes C3 A7. The literal is split because a
    // hex escape takes in every hex digit after it, and the "a" of "ais" is one.
    EXPECT_EQ(headless::AnnouncedTexts(), Texts{"v.1 Fran\xC3\xA7"
                                                "ais"});

    // Then each text at once, the same one again too; null stands for the shown window.
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, window, u"Yes"));
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, window, u"Yes"));
    // An empty text is still announced; only a null one is refused.
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, u""));
    EXPECT_EQ(headless::AnnouncedTexts(), (Texts{"v.1 Fran\xC3\xA7"
                                                 "ais",
                                                 "Yes", "Yes", ""}));

    // Refused: another event, no text, a window that is not the shown one.
    headless::ClearAnnouncedTexts();
    // Its address serves as a handle that belongs to no window.
    int notAWindow = 0;
    EXPECT_FALSE(NotifyWinEventText(0x800C, window, u"name"));
    EXPECT_FALSE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, window, nullptr));
    EXPECT_FALSE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED,
                                    reinterpret_cast<HWND>(&notAWindow), u"x"));
    DestroyWindow(window);
    // The handle of a destroyed window is refused, whereas null is accepted below and waits for
    // the next window.
    EXPECT_FALSE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, window, u"gone"));
    EXPECT_TRUE(headless::AnnouncedTexts().empty());

    // A window that opens again gets what was told meanwhile, once.
    EXPECT_TRUE(NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, u"again"));
    ASSERT_NE(Create(), nullptr);
    // Nothing of the refused texts was kept for the new window.
    EXPECT_EQ(headless::AnnouncedTexts(), Texts{"again"});
}

TEST_F(WindowManager, UnknownClassGivesNoWindow) {
    EXPECT_EQ(CreateWindowExW(0, u"TOther", u"Test", WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
}

// The quit is asked for between two posts but comes out after both, with its exit code 3 in
// wParam. Once taken, it does not come again.
TEST_F(WindowManager, QuitComesOnceEverythingElseIsTaken) {
    HWND window = Create();
    PostMessageW(window, WM_TIMER, 7, 0);
    PostQuitMessage(3);
    PostMessageW(window, WM_COMMAND, 0, 0);
    const std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_TIMER);
    EXPECT_EQ(taken[1].message, WM_COMMAND);
    EXPECT_EQ(taken[2].message, WM_QUIT);
    EXPECT_EQ(taken[2].wParam, 3u);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowManager, DeviceInputBecomesMessagesInOrder) {
    HWND window = Create();
    ShowWindow(window, SW_SHOW);
    headless::StylusDown(10, 20);
    headless::StylusMove(-1, 330);
    headless::KeyUp(0x8001);
    headless::FocusLost();
    headless::CloseButton();
    const std::vector<MSG> taken = TakeAll();
    // The activation by ShowWindow is not among the five, since it never entered the queue.
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(LOWORD(taken[0].lParam), 10);
    EXPECT_EQ(HIWORD(taken[0].lParam), 20);
    // Points outside the window wrap into the unsigned halves.
    EXPECT_EQ(taken[1].message, WM_MOUSEMOVE);
    // An x of -1 keeps its low 16 bits, 0xFFFF; code that needs the sign must convert the half
    // back to a signed 16-bit value.
    EXPECT_EQ(LOWORD(taken[1].lParam), 0xFFFF);
    EXPECT_EQ(HIWORD(taken[1].lParam), 330);
    EXPECT_EQ(taken[2].message, WM_KEYUP);
    EXPECT_EQ(taken[2].wParam, 0x8001u);
    EXPECT_EQ(taken[3].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(taken[3].wParam), WA_INACTIVE);
    // The foreground is already given up although the WM_ACTIVATE was only taken and never
    // dispatched.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(taken[4].message, WM_CLOSE);
}

TEST_F(WindowManager, FindsOwnWindowsAndARunningCopy) {
    HWND window = Create();
    EXPECT_EQ(FindWindowW(u"TTest", u"Test"), window);
    EXPECT_EQ(FindWindowW(u"TTest", u"Other"), nullptr);

    headless::SimulateRunningCopy(true);
    // This class was not registered here: the handle stands for the window of another running
    // copy.
    HWND other = FindWindowW(u"TOraculix", u"Oraculix");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, window);
    // A handle with its lowest bit set must still lead to the same window, so the lookup has to
    // disregard that bit.
    const auto raised = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(other) | 1);
    EXPECT_TRUE(SetForegroundWindow(raised));
    EXPECT_EQ(headless::RunningCopyRaises(), 1);
    // Raising the other copy does not make this program's own window the foreground one.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowManager, SetForegroundActivatesAndRaisesOwnWindow) {
    HWND window = Create();
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(headless::WindowRaises(), 1);
    const std::vector<MSG> taken = TakeAll();
    // Here the activation waits in the queue, unlike the one from ShowWindow, which is sent
    // directly.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(taken[0].wParam), WA_ACTIVE);
}

TEST_F(WindowManager, ScreenMetricsAndModule) {
    headless::SetScreenSize(480, 640);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    char16_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    // The module path is a device path starting at the root, not a host path.
    EXPECT_EQ(path[0], u'\\');
    char16_t tiny[4];
    // Four characters hold three of the path and the terminator. The result counts only the three,
    // and the cut text is still terminated.
    EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 4), 3u);
    EXPECT_EQ(tiny[3], 0);
}

// The device's clock stands still between calls and Sleep moves it by exactly its argument, so the
// sums can be compared exactly: 1000 + 25 = 1025.
TEST_F(WindowManager, ClockMovesWithSleep) {
    headless::SetTime(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(25);
    EXPECT_EQ(GetTickCount(), 1025u);
}

}  // namespace

namespace {

// Input keeps the order in which it was injected. The event for time 50 holds back the untimed key
// behind it, so at 49 there is nothing to take and at 50 both come, 65 before 66. This test has no
// fixture and so does its own reset and class registration.
TEST(HeadlessInput, ScriptedInputWaitsForItsTime) {
    headless::Reset();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"TScript";
    RegisterClassW(&windowClass);
    CreateWindowExW(0, u"TScript", u"Script", WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                    nullptr);
    headless::InjectAt(50, backend::InputEvent{backend::InputEvent::Kind::KeyUp, 0, 0, 65});
    headless::KeyUp(66);  // after the scripted one, so it waits too
    MSG message;
    headless::SetTime(49);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    headless::SetTime(50);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 65u);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 66u);
}

}  // namespace
