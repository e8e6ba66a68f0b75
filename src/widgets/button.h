// HButton: a skinned push button. Four regions of one bitmap give its normal, focused,
// pressed and disabled looks; a text is centred on the face and shifts by a correction
// while the button is held. A release on the button fires "clicked" (argument 0).
#pragma once

#include <cstdint>
#include <string>

#include "widgets/events.h"
#include "widgets/leaf_widget.h"
#include "widgets/widget.h"
#include "widgets/widget_common.h"

class HFontList;
class HIniFile;

enum class ButtonState : std::int32_t {
    Normal = 0,    // the normal face, or the focused one while the button has the focus
    Pressed = 1,   // the pressed face, text moved by the correction
    Disabled = 2,  // the disabled face; the stylus is ignored
};

class HButton : public HLeafWidget<HWidget> {
  public:
    // Attached as the parent's last child; parent is never null. Declares "clicked".
    explicit HButton(HWidget* parentWidget);

    // Reads the button's keys of section (position, size, text, font, faces, colours) and
    // applies them in the order the form file's readers rely on; then repaints.
    void Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
              const HFontList& fontList);
    // Sizes the button to the normal frame; an empty focused, pressed or disabled rectangle
    // (left = right + 1, as for a missing region) is replaced by the normal one.
    void SetFrames(const Rect& normalFrame, const Rect& focusedFrame, const Rect& pressedFrame,
                   const Rect& disabledFrame);
    // Keeps at most 255 bytes and repaints the button's rectangle without marking it dirty.
    void SetText(const char* newText);

    // The face of the current state and the centred text. Without a bitmap no face is
    // drawn and the text is centred on the button's own rectangle.
    void Draw(const Rect* clip) override;
    void OnPointerDown(std::int32_t px, std::int32_t py) override;
    // (-1, -1) releases without "clicked".
    void OnPointerUp(std::int32_t px, std::int32_t py) override;
    // keyAction1 acts as a release on the button.
    void OnKeyUp(std::int16_t key) override;
    void OnFocus(bool gained) override;

    enum Frame { kNormalFrame, kFocusedFrame, kPressedFrame, kDisabledFrame, kFrameCount };

    EventTable events;
    std::int32_t bitmapIndex = -1;
    Rect frames[kFrameCount] = {};
    ButtonState state = ButtonState::Normal;
    char text[kWidgetTextSize] = "";
    std::uint32_t textColor = 0;
    std::int32_t pressedTextCorrectionX = 0;
    std::int32_t pressedTextCorrectionY = 0;

  private:
    const Rect& CurrentFrame() const;
};
