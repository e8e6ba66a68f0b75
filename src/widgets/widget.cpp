/*
 * Keeps the widget tree and its geometry, and finds the state held at the root. Screen positions,
 * painting and RootState are all reached by following parent links upward, so they depend on where
 * a widget is attached. The setters of geometry and transparency store the value and set dirty
 * before they repaint, because the paint runs before they return and uses that flag to choose what
 * is drawn whole.
 */
#include "widgets/widget.h"

#include <algorithm>

#include "widgets/widget_common.h"

HWidget::HWidget() = default;
HWidget::~HWidget() = default;

// --- hooks with nothing to do in the base
// ---------------------------------------------------------
void HWidget::Draw(const Rect*) {}
void HWidget::OnCreate() {}
void HWidget::OnPointerDown(std::int32_t, std::int32_t) {}
void HWidget::OnPointerUp(std::int32_t, std::int32_t) {}
void HWidget::OnPointerMove(std::int32_t, std::int32_t) {}
void HWidget::OnKeyDown(std::int16_t) {}
void HWidget::OnTimer(std::int32_t) {}
void HWidget::OnFocus(bool) {}

// --- tree
// -------------------------------------------------------------------------------------------
void HWidget::AttachTo(HWidget* newParent) {
    // A former parent's list is left as it is, so the single call is what keeps a widget in one
    // list only.
    parent = newParent;
    if (newParent != nullptr) {
        newParent->children.push_back(this);
    }
}

void HWidget::SetName(const char16_t* text) {
    std::size_t length = 0;
    // A null text gives length 0 and so an empty name; stopping at 255 leaves room for the
    // terminating zero.
    while (text != nullptr && length < kWidgetTextSize - 1 && text[length] != 0) {
        ++length;
    }
    std::copy_n(text, length, name);
    name[length] = 0;
}

HWidget* HWidget::Root() {
    HWidget* widget = this;
    while (widget->parent != nullptr) {
        widget = widget->parent;
    }
    return widget;
}

const HWidget* HWidget::Root() const {
    const HWidget* widget = this;
    while (widget->parent != nullptr) {
        widget = widget->parent;
    }
    return widget;
}

// --- geometry
// ---------------------------------------------------------------------------------------
void HWidget::SetPosition(std::int32_t newX, std::int32_t newY) {
    if (newX == x && newY == y) {
        return;
    }
    x = newX;
    y = newY;
    dirty = true;
    Repaint(nullptr);
}

void HWidget::SetWidth(std::int32_t newWidth) {
    width = newWidth;
    dirty = true;
    Repaint(nullptr);
}

void HWidget::SetHeight(std::int32_t newHeight) {
    height = newHeight;
    dirty = true;
    Repaint(nullptr);
}

// Positions and sizes come from skin files; sums of extreme values wrap as 32-bit
// arithmetic does on the device instead of overflowing.
std::int32_t HWidget::GetScreenX() const {
    // The offsets add up to and including the root's: x 5 in a parent at x 10 under a root at 0
    // gives 15.
    return parent ? WrappingSum(std::int64_t{x} + parent->GetScreenX()) : x;
}

std::int32_t HWidget::GetScreenY() const {
    return parent ? WrappingSum(std::int64_t{y} + parent->GetScreenY()) : y;
}

Rect HWidget::GetScreenRect() const {
    const std::int32_t left = GetScreenX();
    const std::int32_t top = GetScreenY();
    // Right and bottom are inclusive: left 10 and width 20 give right 29. A width of 0 gives right
    // 9, which ClipRect reports as empty.
    return Rect{left, top, WrappingSum(std::int64_t{left} + width - 1),
                WrappingSum(std::int64_t{top} + height - 1)};
}

Rect HWidget::GetLocalRect() const {
    return Rect{0, 0, WrappingSum(std::int64_t{width} - 1), WrappingSum(std::int64_t{height} - 1)};
}

void HWidget::Repaint(const Rect* clip) {
    Root()->Paint(clip);
}

void HWidget::RepaintOwnRect() {
    SetDirty(true);
    const Rect own = GetScreenRect();
    // Clean ancestors redraw their part under this rectangle, and the paint descends through those
    // that overlap it; this widget, being dirty, is then drawn whole.
    Repaint(&own);
}

// --- drawing settings ---------------------------------------------------------------------------
void HWidget::SetTransparency(double value) {
    if (value == transparency) {
        return;
    }
    const Rect area = GetScreenRect();
    transparency = value;
    dirty = true;
    Repaint(&area);
}

ColorBytes HWidget::ColorToBytes(std::uint32_t color) {
    return ColorBytes{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                      static_cast<std::uint8_t>(color)};
}

std::uint32_t HWidget::SwapRedBlue(std::uint32_t color) {
    // Green stays and the outer bytes trade places: 0x123456 becomes 0x563412.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

const KeyMap& HWidget::GetKeyMap() const {
    // Static because a reference to it is returned and must outlive the call.
    static const KeyMap kNoKeys = {};
    const RootState* state = GetRootState();
    return state != nullptr ? state->keyMap : kNoKeys;
}

RootState* HWidget::GetRootState() {
    // The virtual call is made on the root, so a widget lower in the tree gets the root's state
    // even though its own OwnRootState gives null.
    return Root()->OwnRootState();
}

const RootState* HWidget::GetRootState() const {
    return Root()->OwnRootState();
}

RootState* HWidget::OwnRootState() {
    return nullptr;
}

const RootState* HWidget::OwnRootState() const {
    return nullptr;
}
