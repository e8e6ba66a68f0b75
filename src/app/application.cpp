#include "app/application.h"

#include <optional>

#include "device/system.h"

namespace {

HApplication*& CurrentApplication() {
    static HApplication* current = nullptr;
    return current;
}

}  // namespace

HApplication::HApplication() {
    CurrentApplication() = this;
}

HApplication::~HApplication() {
    if (CurrentApplication() == this) {
        CurrentApplication() = nullptr;
    }
}

HApplication* HApplication::Current() {
    return CurrentApplication();
}

bool HApplication::AttachForm(HWidget* form) {
    activeForm = form;
    return form->CreateFormWindow(instance);
}

void HApplication::IdlePass() {
    if (activeForm != nullptr) {
        // The count is read again at every step: a timer may remove itself or others.
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(activeForm->timers.size()); ++i) {
            activeForm->RunDueTimer();
        }
        // Read after the timers ran: they and the input before them may have added or
        // removed timers. The sleep then ends when the first of them is due.
        if (const std::optional<std::uint32_t> due = activeForm->NextTimerDue()) {
            SetNextWakeTime(*due);
        }
    }
    Sleep(0);
}
