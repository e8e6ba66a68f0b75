// Stylus and key dispatch. Only the root looks for children, one level deep; every
// handler gets its point in the coordinates of its widget's parent.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "widgets/widget.h"

namespace {

bool Inside(const Rect& rect, std::int32_t px, std::int32_t py) {
    return rect.left <= px && px <= rect.right && rect.top <= py && py <= rect.bottom;
}

// Clears or sets the focused flag and tells the widget, only when the flag changes.
void SetFocused(HWidget* widget, bool gained) {
    if (widget->focused == gained) {
        return;
    }
    widget->focused = gained;
    widget->OnFocus(gained);
}

// The child at index; the list is read again each time because handlers run in between.
HWidget* ChildAt(const HWidget& widget, std::int32_t index) {
    assert(index >= 0 && static_cast<std::size_t>(index) < widget.children.size() &&
           "child index out of range");
    return widget.children[static_cast<std::size_t>(index)];
}

std::int32_t LastIndex(const HWidget& widget) {
    return static_cast<std::int32_t>(widget.children.size()) - 1;
}

// The topmost visible child of the root under the point, or -1.
std::int32_t TopmostChildAt(const HWidget& root, std::int32_t px, std::int32_t py) {
    for (std::int32_t i = LastIndex(root); i >= 0; --i) {
        const HWidget* child = ChildAt(root, i);
        if (!child->IsHidden() && Inside(child->GetScreenRect(), px, py)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void HWidget::DispatchPointerDown(std::int32_t px, std::int32_t py) {
    px += x;
    py += y;
    // Only the root keeps the press; a child's dispatch has nothing to record.
    RootState* state = parent == nullptr ? OwnRootState() : nullptr;
    if (state != nullptr) {
        state->pressX = px;
        state->pressY = py;
    }
    OnPointerDown(px, py);
    if (parent != nullptr) {
        return;
    }
    std::int32_t index = TopmostChildAt(*this, px, py);
    if (index >= 0) {
        HWidget* child = ChildAt(*this, index);
        Rect rect = child->GetScreenRect();
        child->DispatchPointerDown(px - rect.left, py - rect.top);
    }
    FocusChild(index, true);
}

void HWidget::DispatchPointerUp(std::int32_t px, std::int32_t py) {
    px += x;
    py += y;
    OnPointerUp(px, py);
    if (parent != nullptr) {
        return;
    }
    std::int32_t under = TopmostChildAt(*this, px, py);
    if (under >= 0) {
        FocusChild(under, true);
    }
    // A tree without a root state keeps no press: for it the stylus was never down.
    RootState none;
    RootState* own = OwnRootState();
    RootState& track = own != nullptr ? *own : none;
    // The release goes to the child the press began on; one pressed elsewhere hears
    // (-1, -1) and a lower child under the press point is offered the release next.
    for (std::int32_t i = LastIndex(*this); i >= 0; --i) {
        HWidget* child = ChildAt(*this, i);
        if (child->IsHidden()) {
            continue;
        }
        Rect rect = child->GetScreenRect();
        if (!Inside(rect, track.pressX, track.pressY)) {
            continue;
        }
        if (Inside(rect, px, py)) {
            child->DispatchPointerUp(px - rect.left, py - rect.top);
            break;
        }
        child->OnPointerUp(-1, -1);
    }
    track.pressX = -1;
    track.pressY = -1;
}

void HWidget::DispatchPointerMove(std::int32_t px, std::int32_t py) {
    px += x;
    py += y;
    OnPointerMove(px, py);
    if (parent != nullptr) {
        return;
    }
    // A tree without a root state keeps no last move: for it the stylus never moved.
    RootState none;
    RootState* own = OwnRootState();
    RootState& track = own != nullptr ? *own : none;
    for (std::int32_t i = 0; i <= LastIndex(*this); ++i) {
        HWidget* child = ChildAt(*this, i);
        if (child->IsHidden()) {
            continue;
        }
        Rect rect = child->GetScreenRect();
        if (Inside(rect, px, py)) {
            child->DispatchPointerMove(px - rect.left, py - rect.top);
            FocusChild(i, true);
        } else if (Inside(rect, track.lastMoveX, track.lastMoveY)) {
            child->OnPointerMove(-1, -1);
            FocusChild(i, false);
        }
    }
    track.lastMoveX = px;
    track.lastMoveY = py;
}

void HWidget::FocusChild(std::int32_t index, bool take) {
    HWidget* root = Root();
    if (!take) {
        if (index != root->focusIndex || index == -1) {
            return;
        }
        SetFocused(ChildAt(*root, index), false);
        root->focusIndex = -1;
        SetFocused(root, true);
        return;
    }
    if (index == root->focusIndex) {
        return;
    }
    HWidget* holder = root->focusIndex == -1 ? root : ChildAt(*root, root->focusIndex);
    SetFocused(holder, false);
    HWidget* next = index == -1 ? root : ChildAt(*root, index);
    SetFocused(next, true);
    root->focusIndex = index;
}

void HWidget::OnKeyUp(std::int16_t key) {
    const KeyMap& keys = GetKeyMap();
    auto is = [key](std::uint16_t code) { return key == static_cast<std::int16_t>(code); };
    const std::int32_t count = static_cast<std::int32_t>(children.size());
    const bool next = is(keys.keyDown) || is(keys.keyRight);
    const bool previous = !next && (is(keys.keyUp) || is(keys.keyLeft));
    if (!next && !previous) {
        if (focusIndex != -1) {
            ChildAt(*this, focusIndex)->OnKeyUp(key);
        }
        return;
    }
    // Navigation moves among this widget's own children and never touches its own flag.
    if (focusIndex != -1) {
        SetFocused(ChildAt(*this, focusIndex), false);
    }
    std::int32_t index = next ? focusIndex + 1 : focusIndex - 1;
    if (next && index >= count) {
        index = -1;
    } else if (previous && index < -1) {
        index = count - 1;
    }
    focusIndex = index;
    if (index != -1) {
        SetFocused(ChildAt(*this, index), true);
    }
}
