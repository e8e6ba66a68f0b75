// HEffectLabel: the answer area. A new text fades in from black to the text colour in
// timer steps over the effect time; lines split at line feeds are centred as a block;
// a release after a tap that began on the label fires "clicked" in clickEvents.
#pragma once

#include <cstdint>

#include "widgets/animated_widget.h"
#include "widgets/events.h"
#include "widgets/leaf_widget.h"
#include "widgets/widget_common.h"

class HEffectLabel : public HLeafWidget<HAnimatedWidget> {
  public:
    // Attached as the parent's last child, visible, with an empty text; parent is never
    // null. Declares "clicked" in clickEvents ("stopped" stays in the inherited table).
    explicit HEffectLabel(HWidget* parentWidget);

    // Keeps at most 255 bytes. Effect time 0.0: shown at once in the current colour, a
    // running effect untouched. Otherwise a running effect is stopped first, the text
    // starts black and fades in from the first tick, one interval later. The text is told
    // to a screen reader (AnnounceText) once it is shown in full: at once, or at the tick
    // that ends the effect; never for an effect cut short by a newer text.
    void SetText(const char* newText);
    // Both the current and the target colour; repaints the label.
    void SetTextColor(std::uint32_t color);
    void SetEffectTime(double seconds) { effectTime = seconds; }

    // Every line centred across; the block of lines centred as a whole (from above the
    // label when it is taller).
    void Draw(const Rect* clip) override;
    void OnPointerUp(std::int32_t px, std::int32_t py) override;
    // The shade at the end of this tick, or the target colour and Stop once the effect
    // time is reached.
    void Step(std::int32_t stepTick) override;
    // Shows the text in the target colour and keeps the label visible.
    void Finished() override;

    EventTable clickEvents;
    char text[kWidgetTextSize] = "";
    std::uint32_t currentColor = 0;
    std::uint32_t targetColor = 0;
    double effectTime = 0.0;  // seconds; 0.0 means no effect
};
