/*
 * Registers a window class for the main form, creates and sizes its window through the
 * application, then polls messages until a quit message ends the program. The order matters: the
 * form's name is set first because the class name is built from it, and the instance is stored
 * before AttachForm hands it to CreateFormWindow.
 */
#include <string>

#include "app/application.h"
#include "device/user.h"

namespace {

bool RegisterFormClass(const HWidget& form, HINSTANCE instance) {
    // The name "Oraculix" gives the class "TOraculix". windowClass holds a bare pointer into this
    // string, so it must live until RegisterClassW returns.
    const std::u16string className = u"T" + std::u16string(form.GetName());
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className.c_str();
    return RegisterClassW(&windowClass) != 0;
}

// Never waits: each iteration handles at most one message, then runs the idle pass.
int RunMainLoop(HApplication& application) {
    for (;;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageW returns true for WM_QUIT as for other messages, unlike GetMessageW, so
            // the loop must test for it to end.
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        application.IdlePass();
    }
}

}  // namespace

int RunApplication(HApplication& application, HWidget& mainForm, HINSTANCE instance) {
    mainForm.SetName(u"Oraculix");
    if (!RegisterFormClass(mainForm, instance)) {
        return 1;
    }
    application.instance = instance;
    if (!application.AttachForm(&mainForm)) {
        // Another copy was brought forward: this start did its job.
        const RootState* state = mainForm.GetRootState();
        return state != nullptr && state->foundRunningCopy ? 0 : 1;
    }
    mainForm.SetPosition(0, 0);
    mainForm.SetHeight(mainForm.GetScreenHeight());
    mainForm.SetWidth(mainForm.GetScreenWidth());
    mainForm.Show();
    UpdateWindow(mainForm.GetRootState()->window);
    return RunMainLoop(application);
}
