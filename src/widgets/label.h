// HLabel: one line of static text centred in the label's rectangle, in one colour and
// one bitmap font, optionally over a background bitmap. It takes no input.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/leaf_widget.h"
#include "widgets/widget.h"
#include "widgets/widget_common.h"

class HFontList;
class HIniFile;

class HLabel : public HLeafWidget<HWidget> {
  public:
    // Attached as the parent's last child; parent is never null.
    explicit HLabel(HWidget* parentWidget);

    // Keeps at most 255 bytes. With autoWidth the label takes the text's size; a visible
    // label is then marked dirty and repainted, and its text told to a screen reader
    // (AnnounceText); a hidden one is neither.
    void SetText(const char* newText);
    // A bitmap index other than -1 that names a bitmap gives the label that bitmap's size.
    void SetBackground(std::int32_t index);

    // The background bitmap if there is one, then the text centred (negative offsets
    // when the text is larger than the label).
    void Draw(const Rect* clip) override;

    // Reads the label's keys of section and applies them in order, then repaints and
    // sets the text.
    void Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
              const HFontList& fontList);

    char text[kWidgetTextSize] = "";
    std::int32_t background = -1;  // -1: none
    std::uint32_t textColor = 0;
    bool autoWidth = false;  // every SetText takes the text's width and height
};
