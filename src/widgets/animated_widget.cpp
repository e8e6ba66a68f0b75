/*
 * Turns timer ticks into calls of the virtual Step, from Start until Stop, which a Step may itself
 * call.
 */
#include "widgets/animated_widget.h"

namespace {

// The tick count wraps like the handheld's 32-bit counter instead of overflowing.
std::int32_t NextTick(std::int32_t tick) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + 1u);
}

}  // namespace

HAnimatedWidget::HAnimatedWidget(HWidget* parentWidget) {
    AttachTo(parentWidget);
    SetHidden(true);
    events.DeclareEvent("stopped");
}

HWidget* HAnimatedWidget::TimerOwner() {
    // Looked up afresh by Start and by Stop, so the parent must stay the same between them.
    return parent != nullptr ? parent : this;
}

void HAnimatedWidget::Start() {
    tick = 0;
    running = true;
    SetHidden(false);
    timerId = TimerOwner()->AddTimer(this, interval);
}

void HAnimatedWidget::Stop() {
    TimerOwner()->RemoveTimer(timerId);
    timerId = 0;
    tick = 0;
    SetHidden(true);
    Finished();
    events.FireEvent("stopped", 0);
    running = false;
}

void HAnimatedWidget::OnTimer(std::int32_t id) {
    if (id != timerId) {
        return;
    }
    // Set again here because a Start made from a "stopped" handler is followed by Stop's own reset
    // to false.
    running = true;
    Step(tick);
    tick = NextTick(tick);
}

void HAnimatedWidget::Step(std::int32_t /*stepTick*/) {}

void HAnimatedWidget::Finished() {}
