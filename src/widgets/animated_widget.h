// HAnimatedWidget: a widget that runs one fixed-interval timer on its owner's timer
// table (its parent's, or its own at the root), calls Step on every tick and stops on
// request. Stopping fires "stopped" (argument 0).
#pragma once

#include <cstdint>

#include "widgets/events.h"
#include "widgets/widget.h"

class HAnimatedWidget : public HWidget {
  public:
    // Attached as the parent's last child and hidden; parent is never null.
    explicit HAnimatedWidget(HWidget* parentWidget);

    // From tick 0: shows the widget and registers its timer.
    void Start();
    // Removes the timer, hides the widget, calls Finished, fires "stopped"; only then
    // IsRunning becomes false, so a handler of "stopped" still sees it running.
    void Stop();
    bool IsRunning() const { return running; }

    // The widget's own timer runs Step with the current tick, then counts the tick (also
    // when Step stopped the animation); other ids do nothing.
    void OnTimer(std::int32_t id) override;

    // One animation step; nothing here.
    virtual void Step(std::int32_t stepTick);
    // Called by Stop; nothing here.
    virtual void Finished();

    EventTable events;
    std::int32_t interval = 41;  // milliseconds; never changed
    std::int32_t timerId = 0;    // 0: no timer registered
    std::int32_t tick = 0;       // number of the next step
    bool running = false;

  protected:
    // The widget the timer is registered through: the parent, or the widget itself at a
    // root. The table it lands in is that tree's, the root's.
    HWidget* TimerOwner();
};
