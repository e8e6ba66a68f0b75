// The keys that the button and the label read alike from their section of the form file.
#pragma once

#include <cstdint>
#include <string>

class HIniFile;

struct TextWidgetKeys {
    std::int32_t x, y, width, height;
    std::string font, text, resource;
    std::int32_t color, transparentColor, transparency;
};

// "x", "y", "width", "height" (0 each), "font" ("font_default"), "text" and "resource"
// (empty), "color", "transparentColor" and "transparency" (0 each).
TextWidgetKeys ReadTextWidgetKeys(const HIniFile& ini, const std::string& section);
