// Puts a root widget on the headless device's screen, as the entry function would: its
// class registered, its window created, its display open, shown in the foreground.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "device/user.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace testing_support {

class HeadlessScreen {
  public:
    explicit HeadlessScreen(int width = 240, int height = 320) {
        headless::Reset();
        headless::SetScreenSize(width, height);
    }
    // Closes what the test left open.
    ~HeadlessScreen() { headless::Reset(); }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // Registers the root's class, attaches it as the active form, sizes and shows it.
    // Returns false when the window or display could not be had.
    bool Attach(HWidget& root) {
        const std::u16string className = u"T" + std::u16string(root.GetName());
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = className.c_str();
        if (RegisterClassW(&windowClass) == 0 || !application.AttachForm(&root)) {
            return false;
        }
        root.SetPosition(0, 0);
        root.SetHeight(root.GetScreenHeight());
        root.SetWidth(root.GetScreenWidth());
        root.Show();
        UpdateWindow(root.GetRootState()->window);
        DrainMessages();
        return true;
    }

    // Dispatches every waiting message and input, running the idle pass after each, as the
    // main loop does. Returns the exit code once the quit message arrives, -1 otherwise.
    int DrainMessages() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            DispatchMessageW(&message);
            application.IdlePass();
        }
        return -1;
    }

    // Moves the clock in steps, running an idle pass after each, as a running program would.
    void Run(std::uint32_t milliseconds, std::uint32_t step = 1) {
        for (std::uint32_t t = 0; t < milliseconds; t += step) {
            headless::AdvanceTime(step);
            DrainMessages();
            application.IdlePass();
        }
    }

    HApplication application;
};

// A widget that fills its rectangle (or the part under the clip) with one colour and
// counts its draws. Base is the kind of widget it is: HWidget for a child, HForm for a root.
template <typename Base>
class Filling : public Base {
  public:
    template <typename... BaseArguments>
    explicit Filling(std::uint16_t fill, BaseArguments&&... arguments)
        : Base(std::forward<BaseArguments>(arguments)...), color(fill) {}

    void Draw(const Rect* clip) override {
        ++draws;
        lastClip = clip != nullptr ? *clip : this->GetScreenRect();
        wholeDraws += clip == nullptr ? 1 : 0;
        const Rect area = lastClip;
        std::uint16_t* pixels = this->GetRootState()->pixels;
        const DisplayParams& screen = this->displayParams;
        const int rowLength = screen.width;
        for (int row = std::max(area.top, 0); row <= area.bottom && row < screen.height; ++row) {
            for (int col = std::max(area.left, 0); col <= area.right && col < rowLength; ++col) {
                pixels[row * rowLength + col] = color;
            }
        }
    }

    std::uint16_t color;
    int draws = 0;
    int wholeDraws = 0;
    Rect lastClip{};
};

// A filling child, the last of its parent's.
class FillWidget : public Filling<HWidget> {
  public:
    FillWidget(std::uint16_t fill, HWidget* parentWidget) : Filling(fill) {
        AttachTo(parentWidget);
    }
};

// A filling root: a form without bitmaps or fonts, screen-sized.
class FillForm : public Filling<HForm> {
  public:
    explicit FillForm(std::uint16_t fill) : Filling(fill, nullptr, 0, nullptr) {}
};

}  // namespace testing_support
