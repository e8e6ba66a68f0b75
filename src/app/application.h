// The application shell: the object that knows the active form, the window procedure that
// routes every message to it, and the program's start-up and main loop.
#pragma once

#include "device/types.h"
#include "widgets/widget.h"

class HApplication {
  public:
    // Becomes the application whose active form the window procedure serves.
    HApplication();
    ~HApplication();

    HApplication(const HApplication&) = delete;
    HApplication& operator=(const HApplication&) = delete;

    // activeForm = form, then its CreateFormWindow; returns that result.
    bool AttachForm(HWidget* form);
    // One step of the timer service per timer of the active form, then a zero-length sleep
    // that lasts no longer than until the first of its timers is due.
    void IdlePass();

    // The application the window procedure serves; null when none exists.
    static HApplication* Current();

    HINSTANCE instance = nullptr;
    HWidget* activeForm = nullptr;
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The entry function's work: names the main form "Oraculix", registers its window class,
// attaches and shows it, and runs the main loop. Returns the exit code: the quit message's
// code after a normal close, 0 when another copy was running (it is brought forward), and 1
// when the class, the window or the display cannot be had.
int RunApplication(HApplication& application, HWidget& mainForm, HINSTANCE instance);
