// Synchronous painting: every repaint starts at the root, composes the frame in place in
// the back buffer in child order, and presents it. Only what is dirty or under the clip is
// drawn again; the back buffer keeps the rest from earlier frames. The frame's pixels are
// the root's: every widget of the tree draws through them.
#include <algorithm>

#include "device/user.h"
#include "display/display_service.h"
#include "widgets/widget.h"

bool HWidget::ClipRect(const Rect* clip, Rect& out) const {
    if (clip == nullptr) {
        return false;
    }
    const Rect own = GetScreenRect();
    out = Rect{std::max(clip->left, own.left), std::max(clip->top, own.top),
               std::min(clip->right, own.right), std::min(clip->bottom, own.bottom)};
    return out.left <= out.right && out.top <= out.bottom;
}

void HWidget::Paint(const Rect* clip) {
    if (parent != nullptr && parent->dirty) {
        dirty = true;
    }
    RootState* state = GetRootState();
    if (state == nullptr) {
        return;
    }
    if (parent == nullptr) {
        if (state->window != GetForegroundWindow() || state->display == nullptr) {
            return;
        }
        if (!BeginFrame(state->display, clip, state->pixels)) {
            return;
        }
    }
    if (state->pixels == nullptr) {
        return;
    }

    Rect area;
    if (dirty) {
        Draw(nullptr);
    } else if (ClipRect(clip, area)) {
        Draw(&area);
    }

    // Handlers may add children while painting, so the count is read at every step.
    for (std::size_t i = 0; i < children.size(); ++i) {
        HWidget* child = children[i];
        if (child->hidden) {
            continue;
        }
        if (!dirty && !child->dirty) {
            Rect childArea;
            if (child->ClipRect(clip, childArea)) {
                child->Paint(&childArea);
            }
            continue;
        }
        child->displayParams = displayParams;
        child->Paint(nullptr);
        child->dirty = false;
    }
    dirty = false;

    if (parent == nullptr) {
        EndFrame(state->display, clip, displayParams);
    }
}
