#include "widgets/text_widget_keys.h"

#include "skin/ini_file.h"

TextWidgetKeys ReadTextWidgetKeys(const HIniFile& ini, const std::string& section) {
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
