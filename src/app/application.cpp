#include "app/application.h"

#include <optional>

#include "device/system.h"

namespace {

HApplication*& CurrentApplication() {
    static HApplication* current = nullptr;
    return current;
}

// Read again before every step of the pass: a timer may remove itself or others.
std::int32_t TimerCount(const HWidget& form) {
    const RootState* state = form.GetRootState();
    return state != nullptr ? static_cast<std::int32_t>(state->timers.size()) : 0;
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
        for (std::int32_t i = 0; i < TimerCount(*activeForm); ++i) {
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
