#include "skintool/session/room_fit.h"

#include "skintool/formats/cp1252.h"

namespace skintool {
namespace {

// The name fonts.ini gives the font; "" for none.
std::string FontName(const SkinSession& session, const HFont* font) {
    for (const std::string& name : session.Record().FontNames()) {
        if (session.Form().fontList.FindFont(name) == font) {
            return name;
        }
    }
    return "";
}

// Where a label or the button draws its text: a button with a picture in its normal face,
// anything else in its own rectangle.
Rect RoomOf(const SkinSession& session, const HWidget& widget) {
    const HButton* button = session.Form().cancelButton.get();
    if (&widget == button && button->GetBitmap(button->bitmapIndex) != nullptr) {
        return button->frames[0];
    }
    const Rect r = widget.GetScreenRect();
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

// What makes a text smaller, for the font it is drawn in.
std::string SmallerText(const std::string& fontName, const HFont& font, const char* otherwise,
                        bool wide) {
    const std::string name = fontName.empty() ? "NAME" : fontName;
    std::string fix =
        "make the font smaller (`oraculix-skin font FACE.ttf DIR/" + name + " --size PX`)";
    if (wide && font.Type() == FontType::Fixed) {
        fix += ", floating (`--floating` gives each character its own width)";
    }
    return fix + " or " + otherwise;
}

}  // namespace

std::vector<std::string> RoomProblems(const SkinSession& session, const HWidget& widget,
                                      const std::string& text) {
    const HLabel* label = session.Form().versionLabel.get();
    const HFont* font = widget.GetFont();
    if (font == nullptr || (&widget == label && label->autoWidth)) {
        return {};
    }
    const Rect room = RoomOf(session, widget);
    if (room.left == 0 && room.top == 0 && room.right == 0 && room.bottom == 0) {
        return {};  // the region a list of too few numbers gives, reported where it is written
    }
    const std::int32_t width = room.right - room.left + 1;
    const std::int32_t height = room.bottom - room.top + 1;
    if (width <= 0 || height <= 0) {
        return {};  // nothing is shown at all
    }
    const TextSize size = TextExtentOf(font, text.c_str());
    const std::string fontName = FontName(session, font);
    const std::string inFont = fontName.empty() ? "" : " in " + fontName;
    const bool isLabel = &widget == label;
    const std::string place = isLabel ? "the label" : "the button";
    const std::string shown = "`" + Cp1252ToUtf8(text) + "` is ";
    std::vector<std::string> problems;
    if (size.width > width) {
        problems.push_back(
            shown + std::to_string(size.width) + " pixels wide" + inFont + "; " + place +
            " holds " + std::to_string(width) + ", so both its ends are cut off; " +
            SmallerText(fontName, *font, isLabel ? "the Name shorter" : "the text shorter", true));
    }
    if (size.height > height) {
        problems.push_back(
            shown + std::to_string(size.height) + " pixels high" + inFont + "; " + place +
            " holds " + std::to_string(height) + ", so its top and bottom are cut off; " +
            SmallerText(fontName, *font,
                        isLabel ? "the label taller (`height`)" : "the button's picture taller",
                        false));
    }
    return problems;
}

std::string VersionText(const std::string& name) {
    return ("v." ORACULIX_VERSION " " + name).substr(0, 255);
}

}  // namespace skintool
