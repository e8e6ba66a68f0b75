/*
 * Loads a button's look from an ini section, draws it and turns stylus and key input into a
 * "clicked" event. Load fills the frames, colour and corrections that Draw later uses, with
 * CurrentFrame choosing the face. Presses and releases set state and ask for a repaint, so the
 * look is worked out anew from state and focus at each Draw. A key release goes through the
 * pointer's release path and so obeys the same disabled check.
 */
#include "widgets/button.h"

#include "skin/font.h"
#include "skin/ini_file.h"
#include "skin/resources.h"
#include "widgets/text_widget_keys.h"

namespace {

// Only the columns decide: left 0 with right -1 counts as empty, whatever top and bottom are.
bool IsEmptyRegion(const Rect& rect) {
    return rect.left == rect.right + 1;
}

// The settings of a button's section, read before any of them is applied.
struct ButtonKeys : TextWidgetKeys {
    std::int32_t correctionX, correctionY;
    std::string normal, pressed, focused, disabled;
};

ButtonKeys ReadButtonKeys(const HIniFile& ini, const std::string& section) {
    // Braced initialisers run left to right, so the keys are read in the order written here, which
    // must match the field order of ButtonKeys.
    return ButtonKeys{ReadTextWidgetKeys(ini, section),
                      ini.GetInt(section, "pressedTextCorrectionX", 0),
                      ini.GetInt(section, "pressedTextCorrectionY", 0),
                      ini.GetString(section, "normal", "normal"),
                      ini.GetString(section, "pressed", "pressed"),
                      ini.GetString(section, "focused", "focused"),
                      ini.GetString(section, "disabled", "disabled")};
}

}  // namespace

HButton::HButton(HWidget* parentWidget) {
    AttachTo(parentWidget);
    events.DeclareEvent("clicked");
}

void HButton::Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
                   const HFontList& fontList) {
    const ButtonKeys keys = ReadButtonKeys(ini, section);
    // An empty font name looks for no font.
    ApplyTextWidgetKeys(*this, keys, keys.font.empty() ? nullptr : fontList.FindFont(keys.font),
                        bitmapList);
    pressedTextCorrectionX = keys.correctionX;
    pressedTextCorrectionY = keys.correctionY;
    // Without a resource name the bitmap index and frames keep the values they had before Load.
    if (!keys.resource.empty()) {
        bitmapIndex = bitmapList.FindBitmap(keys.resource);
        SetFrames(bitmapList.FindRegion(keys.resource, keys.normal),
                  bitmapList.FindRegion(keys.resource, keys.focused),
                  bitmapList.FindRegion(keys.resource, keys.pressed),
                  bitmapList.FindRegion(keys.resource, keys.disabled));
    }
    textColor = static_cast<std::uint32_t>(keys.color);
    SetDirty(true);
    Repaint(nullptr);
    SetText(keys.text.c_str());
}

void HButton::SetFrames(const Rect& normalFrame, const Rect& focusedFrame, const Rect& pressedFrame,
                        const Rect& disabledFrame) {
    frames[kNormalFrame] = normalFrame;
    // The edges are inclusive, hence the + 1: left 10 and right 49 give a width of 40. Subtracting
    // in 64 bits keeps extreme edges from overflowing.
    SetWidth(WrappingSum(std::int64_t{normalFrame.right} - normalFrame.left + 1));
    SetHeight(WrappingSum(std::int64_t{normalFrame.bottom} - normalFrame.top + 1));
    frames[kFocusedFrame] = IsEmptyRegion(focusedFrame) ? normalFrame : focusedFrame;
    frames[kPressedFrame] = IsEmptyRegion(pressedFrame) ? normalFrame : pressedFrame;
    frames[kDisabledFrame] = IsEmptyRegion(disabledFrame) ? normalFrame : disabledFrame;
}

void HButton::SetText(const char* newText) {
    CopyWidgetText(text, newText);
    Rect own = GetScreenRect();
    Repaint(&own);
}

// Pressed and disabled win over focus, which counts only in the normal state.
const Rect& HButton::CurrentFrame() const {
    switch (state) {
        case ButtonState::Pressed:
            return frames[kPressedFrame];
        case ButtonState::Disabled:
            return frames[kDisabledFrame];
        case ButtonState::Normal:
            break;
    }
    return HasFocus() ? frames[kFocusedFrame] : frames[kNormalFrame];
}

void HButton::Draw(const Rect* /*clip*/) {
    Rect face = GetLocalRect();
    if (GetBitmap(bitmapIndex) != nullptr) {
        face = CurrentFrame();
        DrawBitmapPart(bitmapIndex, face.left, face.top, face.right, face.bottom, 0, 0, nullptr);
    }
    TextSize size = TextExtentOf(GetFont(), text);
    // The face may lie anywhere in the bitmap but is drawn at 0, 0, so only its size matters: left
    // 10, right 49 and a text 20 wide leave 20 columns to halve.
    std::int32_t textX = HalfOf(std::int64_t{face.right} - size.width - face.left + 1);
    std::int32_t textY = HalfOf(std::int64_t{face.bottom} - size.height - face.top + 1);
    if (state == ButtonState::Pressed) {
        textX = WrappingSum(std::int64_t{textX} + pressedTextCorrectionX);
        textY = WrappingSum(std::int64_t{textY} + pressedTextCorrectionY);
    }
    DrawString(text, textX, textY, textColor, nullptr);
}

void HButton::OnPointerDown(std::int32_t /*px*/, std::int32_t /*py*/) {
    if (state == ButtonState::Disabled) {
        return;
    }
    state = ButtonState::Pressed;
    RepaintOwnRect();
}

void HButton::OnPointerUp(std::int32_t px, std::int32_t py) {
    if (state == ButtonState::Disabled) {
        return;
    }
    state = ButtonState::Normal;
    // Drawn released before the handler runs: the handler may close the window.
    RepaintOwnRect();
    if (px != -1 || py != -1) {
        events.FireEvent("clicked", 0);
    }
}

void HButton::OnKeyUp(std::int16_t key) {
    // No earlier press is needed: OnPointerUp tests only for Disabled, and 0, 0 differs from the
    // pair that suppresses the click.
    if (key == static_cast<std::int16_t>(GetKeyMap().keyAction1)) {
        OnPointerUp(0, 0);
    }
}

void HButton::OnFocus(bool /*gained*/) {
    RepaintOwnRect();
}
