/*
 * Loads, sizes and draws one centred line of text over an optional bitmap. Load reads the whole
 * section first, then applies it and ends with SetText, which needs the font and autoWidth already
 * in place to measure the text. Size changes go through the base setters, which repaint from the
 * root at once.
 */
#include "widgets/label.h"

#include "skin/font.h"
#include "skin/ini_file.h"
#include "skin/resources.h"
#include "widgets/text_widget_keys.h"

namespace {

// The settings of a label's section, read before any of them is applied.
struct LabelKeys : TextWidgetKeys {
    bool autoWidth;
};

LabelKeys ReadLabelKeys(const HIniFile& ini, const std::string& section) {
    return LabelKeys{ReadTextWidgetKeys(ini, section), ini.GetInt(section, "autoWidth", 0) != 0};
}

}  // namespace

HLabel::HLabel(HWidget* parentWidget) {
    AttachTo(parentWidget);
}

void HLabel::SetText(const char* newText) {
    // Copied before the resize, because SetWidth repaints at once and Draw already reads this
    // buffer.
    CopyWidgetText(text, newText);
    if (autoWidth) {
        TextSize size = TextExtentOf(GetFont(), text);
        SetWidth(size.width);
        SetHeight(size.height);
    }
    if (IsHidden()) {
        return;
    }
    SetDirty(true);
    Repaint(nullptr);
    AnnounceText(text);
}

void HLabel::SetBackground(std::int32_t index) {
    background = index;
    // -1 only drops the background; the label keeps the size it had.
    if (index == -1) {
        return;
    }
    if (const HBitmap* bitmap = GetBitmap(index)) {
        SetWidth(bitmap->width);
        SetHeight(bitmap->height);
    }
}

void HLabel::Draw(const Rect* /*clip*/) {
    if (GetBitmap(background) != nullptr) {
        DrawBitmap(background, 0, 0);
    }
    TextSize size = TextExtentOf(GetFont(), text);
    // In a label 100 wide, text 31 wide starts at 69 / 2 = 34 and text 105 wide at -5 / 2 = -2.
    DrawString(text, HalfOf(std::int64_t{width} - size.width),
               HalfOf(std::int64_t{height} - size.height), textColor, nullptr);
}

void HLabel::Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
                  const HFontList& fontList) {
    const LabelKeys keys = ReadLabelKeys(ini, section);
    ApplyTextWidgetKeys(*this, keys, fontList.FindFont(keys.font), bitmapList);
    // Must precede SetText below; when it is on, the text's size replaces the one SetBackground
    // took from the bitmap.
    autoWidth = keys.autoWidth;
    if (!keys.resource.empty()) {
        SetBackground(bitmapList.FindBitmap(keys.resource));
    }
    textColor = static_cast<std::uint32_t>(keys.color);
    SetDirty(true);
    Repaint(nullptr);
    SetText(keys.text.c_str());
}
