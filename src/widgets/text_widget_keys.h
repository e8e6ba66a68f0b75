// The keys that the button and the label read alike from their section of the form file,
// and the part of their Load that applies them alike.
#pragma once

#include <cstdint>
#include <string>

class HFont;
class HIniFile;
class HResources;
class HWidget;

struct TextWidgetKeys {
    std::int32_t x, y, width, height;
    std::string font, text, resource;
    std::int32_t color, transparentColor, transparency;
};

// "x", "y", "width", "height" (0 each), "font" ("font_default"), "text" and "resource"
// (empty), "color", "transparentColor" and "transparency" (0 each).
TextWidgetKeys ReadTextWidgetKeys(const HIniFile& ini, const std::string& section);

// In the order both apply them: a width or height of 0 becomes the text's in font (0 without
// a font), then the bitmap list, the font, the position, the height, the width, the colour
// key and the transparency.
void ApplyTextWidgetKeys(HWidget& widget, const TextWidgetKeys& keys, const HFont* font,
                         HResources& bitmapList);
