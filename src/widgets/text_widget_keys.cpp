/*
 * Carries settings from an INI section to a widget in two steps. Reading touches no widget, so the
 * caller can look up the font by name in between. Applying uses the widget's setters, some of
 * which repaint the tree before returning.
 */
#include "widgets/text_widget_keys.h"

#include "skin/font.h"
#include "skin/ini_file.h"
#include "widgets/widget.h"
#include "widgets/widget_common.h"

TextWidgetKeys ReadTextWidgetKeys(const HIniFile& ini, const std::string& section) {
    // The numbers start uninitialized, so each field needs an assignment here.
    TextWidgetKeys keys;
    keys.x = ini.GetInt(section, "x", 0);
    keys.y = ini.GetInt(section, "y", 0);
    keys.width = ini.GetInt(section, "width", 0);
    keys.height = ini.GetInt(section, "height", 0);
    keys.font = ini.GetString(section, "font", "font_default");
    keys.text = ini.GetString(section, "text", "");
    keys.resource = ini.GetString(section, "resource", "");
    keys.color = ini.GetInt(section, "color", 0);
    keys.transparentColor = ini.GetInt(section, "transparentColor", 0);
    keys.transparency = ini.GetInt(section, "transparency", 0);
    return keys;
}

void ApplyTextWidgetKeys(HWidget& widget, const TextWidgetKeys& keys, const HFont* font,
                         HResources& bitmapList) {
    // Measured in the font passed in, since GetFont() returns the widget's first one. Keys of
    // width 0 and height 20 with a 48 by 12 text give 48 by 20.
    const TextSize size = TextExtentOf(font, keys.text.c_str());
    widget.SetResources(&bitmapList);
    widget.AddFont(font);
    widget.SetPosition(keys.x, keys.y);
    widget.SetHeight(keys.height == 0 ? size.height : keys.height);
    widget.SetWidth(keys.width == 0 ? size.width : keys.width);
    widget.SetTransparentColor(static_cast<std::uint32_t>(keys.transparentColor));
    widget.SetTransparency(TransparencyFromPercent(keys.transparency));
}
