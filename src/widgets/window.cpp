// The root's window: the single-instance check, the window and its display.
#include <string>

#include "device/user.h"
#include "display/display_service.h"
#include "widgets/widget.h"

bool HWidget::CreateFormWindow(HINSTANCE instance) {
    const std::u16string title = name;
    // The lookup and the creation share this class name, so a form named Oraculix is sought and
    // created as TOraculix.
    const std::u16string className = u"T" + title;
    foundRunningCopy = false;

    HWND running = FindWindowW(className.c_str(), title.c_str());
    if (running != nullptr) {
        foundRunningCopy = true;
        // Bit 0 set in the handle asks the handheld's shell to raise a window that the found one
        // owns, such as an open dialog.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | 1));
        // False also stands for failure; foundRunningCopy is what tells the two apart.
        return false;
    }

    window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                             nullptr, instance, nullptr);
    parent = nullptr;
    if (window == nullptr) {
        return false;
    }
    return OpenDisplay();
}

bool HWidget::OpenDisplay() {
    display = OpenDisplayFor(window, displayParams, keyMap);
    return display != nullptr;
}

void HWidget::Show() {
    ShowWindow(window, SW_SHOW);
}

void HWidget::Close() {
    // Posted rather than sent, so the handler that calls this returns before the window acts on
    // it.
    PostMessageW(Root()->window, WM_CLOSE, 0, 0);
}

void HWidget::NotifyCreate() {
    OnCreate();
    for (HWidget* child : children) {
        child->OnCreate();
    }
}

void HWidget::CloseDisplay() {
    Display::Destroy(display);
    // Cleared so that no widget code sees a destroyed display.
    display = nullptr;
}
