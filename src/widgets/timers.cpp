// The timer table: periodic timers run from the idle pass, never by a system timer. The
// table is the root's, whichever widget of the tree the call is made on.
#include "device/display_kit/display.h"
#include "widgets/widget.h"

std::int32_t HWidget::AddTimer(HWidget* target, std::int32_t interval) {
    RootState* state = GetRootState();
    if (target == nullptr || state == nullptr) {
        return -1;
    }
    std::map<std::int32_t, TimerEntry>& timers = state->timers;
    std::int32_t id = 1;
    for (const auto& entry : timers) {
        if (entry.first != id) {
            break;
        }
        ++id;
    }
    const std::uint32_t now = GetTimeMs();
    timers[id] = TimerEntry{target, now + static_cast<std::uint32_t>(interval), interval};
    return id;
}

void HWidget::RemoveTimer(std::int32_t id) {
    if (RootState* state = GetRootState()) {
        state->timers.erase(id);
    }
}

std::optional<std::uint32_t> HWidget::NextTimerDue() const {
    const RootState* state = GetRootState();
    std::optional<std::uint32_t> first;
    if (state == nullptr) {
        return first;
    }
    for (const auto& entry : state->timers) {
        if (!first.has_value() || entry.second.due < *first) {
            first = entry.second.due;
        }
    }
    return first;
}

void HWidget::RunDueTimer() {
    RootState* state = GetRootState();
    if (state == nullptr) {
        return;
    }
    std::map<std::int32_t, TimerEntry>& timers = state->timers;
    const std::uint32_t now = GetTimeMs();
    auto choice = timers.end();
    std::uint32_t choiceLateness = 0;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.due > now) {
            continue;
        }
        const std::uint32_t lateness = now - it->second.due;
        if (choice == timers.end() || lateness > choiceLateness) {
            choice = it;
            choiceLateness = lateness;
        }
    }
    if (choice == timers.end()) {
        return;
    }
    // Missed periods are not made up: the next run counts from this step's clock reading.
    choice->second.due = now + static_cast<std::uint32_t>(choice->second.interval);
    const std::int32_t id = choice->first;
    // The call may remove this timer or others, so nothing of the entry is touched after it.
    choice->second.target->OnTimer(id);
}
