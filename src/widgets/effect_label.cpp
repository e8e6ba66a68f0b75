/*
 * Shows a multi-line text that either appears at once or brightens from black to its target
 * colour. SetText stores the text and starts the inherited timer, whose ticks reach Step; Step
 * derives a new shade from the tick number and repaints. The tick that reaches the effect time
 * calls Stop, which calls Finished to settle the final colour. Draw reads only the stored text and
 * current colour, so it works the same in both modes.
 */
#include "widgets/effect_label.h"

#include <string>
#include <vector>

#include "skin/font.h"

namespace {

// The effect counts time in ticks, not by the clock: a late tick does not jump ahead.
// The product wraps like the handheld's 32-bit arithmetic instead of overflowing.
double SecondsAtEndOfTick(std::int32_t interval, std::int32_t tick) {
    // Tick 0 already counts as one interval: at 41 ms it gives 0.041 s.
    std::uint32_t ticks = static_cast<std::uint32_t>(tick) + 1u;
    std::int32_t milliseconds =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(interval) * ticks);
    return static_cast<double>(milliseconds) * 0.001;
}

// Truncates toward zero: component 200 with effect time 1.0 gives 8 (from 8.2) at 0.041 s.
std::uint32_t Shade(std::uint32_t component, double factor, double elapsed) {
    double value = (static_cast<double>(component) * factor) * elapsed;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) & 0xFFu;
}

// Never returns an empty list: an empty text gives one empty line, and a trailing line feed adds
// another.
std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(*at);
        }
    }
    return lines;
}

}  // namespace

HEffectLabel::HEffectLabel(HWidget* parentWidget) : HLeafWidget(parentWidget) {
    // The animated base attaches itself hidden, but the label must show without an effect too.
    SetHidden(false);
    clickEvents.DeclareEvent("clicked");
}

void HEffectLabel::SetText(const char* newText) {
    if (effectTime == 0.0) {
        CopyWidgetText(text, newText);
        RepaintOwnRect();
        AnnounceText(text);
        return;
    }
    if (IsRunning()) {
        Stop();
    }
    CopyWidgetText(text, newText);
    // Must follow Stop, whose call to Finished sets the target colour.
    currentColor = 0;
    Start();
}

void HEffectLabel::SetTextColor(std::uint32_t color) {
    currentColor = color;
    targetColor = color;
    RepaintOwnRect();
}

void HEffectLabel::Draw(const Rect* /*clip*/) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::int32_t count = static_cast<std::int32_t>(lines.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        TextSize size = TextExtentOf(GetFont(), line.c_str());
        const std::int64_t lineHeight = size.height;
        std::int32_t lineX = HalfOf(std::int64_t{width} - size.width);
        // Three lines of height 20 in a label 108 high start at 24, 44 and 64.
        std::int32_t lineY = static_cast<std::int32_t>(
            HalfOf(std::int64_t{height} - count * lineHeight) + i * lineHeight);
        DrawString(line.c_str(), lineX, lineY, currentColor, nullptr);
    }
}

void HEffectLabel::OnPointerUp(std::int32_t /*px*/, std::int32_t /*py*/) {
    clickEvents.FireEvent("clicked", 0);
}

void HEffectLabel::Step(std::int32_t stepTick) {
    const double elapsed = SecondsAtEndOfTick(interval, stepTick);
    if (elapsed >= effectTime) {
        currentColor = targetColor;
        Stop();
        // Only a reveal that ran to its end: one cut short by a new text was never read.
        AnnounceText(text);
        return;
    }
    const double factor = 1.0 / effectTime;
    const std::uint32_t red = Shade((targetColor >> 16) & 0xFFu, factor, elapsed);
    const std::uint32_t green = Shade((targetColor >> 8) & 0xFFu, factor, elapsed);
    const std::uint32_t blue = Shade(targetColor & 0xFFu, factor, elapsed);
    currentColor = (red << 16) | (green << 8) | blue;
    RepaintOwnRect();
}

void HEffectLabel::Finished() {
    currentColor = targetColor;
    // Stop has just hidden the widget; without this the text would vanish when its fade ends.
    SetHidden(false);
    RepaintOwnRect();
}
