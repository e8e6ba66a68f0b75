// Bitmap fonts of the skin: "fonts.ini" names each font and its description file; the
// description says whether the font is Fixed (equal cells, 16 per row) or Floating (one
// rectangle per character from an .rcs file) and which palette index is background. The
// font picture is an 8-bit palette .bmp used as loaded (rows bottom-up).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "device/codepage.h"
#include "device/gdi.h"
#include "device/rect.h"
#include "device/types.h"
#include "skin/glyph_ink.h"
#include "skin/ini_file.h"
#include "skin/pixel_budget.h"

enum class FontType : std::int32_t { Fixed = 0, Floating = 1, Invalid = 2 };

struct TextSize {
    std::int32_t width;
    std::int32_t height;
};

class HFont {
  public:
    HFont() = default;
    // Releases the picture.
    ~HFont();
    HFont(const HFont&) = delete;
    HFont& operator=(const HFont&) = delete;

    // Loads the description file (ANSI path of 4 to 259 characters), the picture (the path
    // with its last four characters replaced by ".bmp", 8 bits per pixel) and, for a
    // Floating font, the metrics (".rcs"). 0 on success; -1 when any of them cannot be
    // opened or loaded, "fontType" is neither "fixed" nor "floating", the picture is not
    // 8 bits per pixel or does not fit the skin's pixel budget, or the path is too short or
    // too long.
    std::int32_t Load(const char* path);

    // The character's rectangle in the picture (inclusive). Fixed: the cell of row
    // code / 16, column code % 16. Floating: the .rcs rectangle, 0, 0, 0, 0 for codes
    // without one (code 0 always). Arithmetic wraps at 32 bits.
    Rect GlyphRect(std::int32_t code) const {
        if (code < 0 || code >= kCodes) {
            return {0, 0, 0, 0};
        }
        if (fontType != FontType::Fixed) {
            return glyphs[code];
        }
        // Wrapping at 32 bits as the handheld's integers do.
        const std::uint32_t left =
            static_cast<std::uint32_t>(code % kCellsPerRow) * static_cast<std::uint32_t>(width);
        const std::uint32_t top =
            static_cast<std::uint32_t>(code / kCellsPerRow) * static_cast<std::uint32_t>(height);
        const std::uint32_t cellRight = left + static_cast<std::uint32_t>(width) - 1;
        const std::uint32_t cellBottom = top + static_cast<std::uint32_t>(height) - 1;
        return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                static_cast<std::int32_t>(cellRight), static_cast<std::int32_t>(cellBottom)};
    }
    // Size of the text as DrawString draws it. Fixed: length * width by height (also for
    // ""). Floating: the sum of the glyph widths by the tallest glyph height (0 x 0 for "").
    // A null text measures as "".
    TextSize TextExtent(const char* text) const;

    // What Load read; a font is never changed after it. Before a successful Load: an empty
    // picture (no bits), type Invalid.
    const BITMAP& Info() const { return info; }
    const HIniFile& Description() const { return description; }
    FontType Type() const { return fontType; }
    std::int32_t Width() const { return width; }  // the cell size of a Fixed font
    std::int32_t Height() const { return height; }
    std::uint8_t BackgroundColor() const { return backgroundColor; }
    // The ink of every glyph, made by Load from the picture; without memory or budget for it
    // (or before Load) no glyph has ink.
    const GlyphInk& Ink() const { return ink; }

  private:
    static constexpr std::int32_t kCodes = GlyphInk::kCodes;
    static constexpr std::int32_t kCellsPerRow = 16;

    bool LoadPicture(const std::u16string& picturePath);
    bool LoadMetrics(const std::u16string& metricsPath);
    void MakeInk();

    HBITMAP bitmap = nullptr;
    BITMAP info = {};
    HIniFile description;
    Rect glyphs[256] = {};
    FontType fontType = FontType::Invalid;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t backgroundColor = 0;

    PixelShare pictureShare;  // the budget the picture holds
    GlyphInk ink;
    PixelShare inkShare;  // and its ink
};

// The font's TextExtent; 0 x 0 without a font.
TextSize TextExtentOf(const HFont* font, const char* text);

class HFontList {
  public:
    HFontList() = default;
    HFontList(const HFontList&) = delete;
    HFontList& operator=(const HFontList&) = delete;

    // Put in front of every description path; the program passes its folder with a
    // trailing backslash.
    void SetFolder(std::string newFolder) { folder = std::move(newFolder); }

    // Reads "fonts.ini" (ANSI path) and loads the font of every key of section "fonts",
    // keeping it under the key's name; fonts that fail to load (memory included) are left
    // out. For a code page other than 1252, a key of section "fonts.<code page>" gives that
    // font's description instead, and adds its font where "fonts" has none of the name. False,
    // with no font loaded, when the file cannot be opened; otherwise true.
    bool Load(const char* path, UINT codePage = device::kWesternCodePage);

    // Null when no font of that name was kept.
    const HFont* FindFont(const std::string& name) const;

  private:
    std::map<std::string, std::unique_ptr<HFont>> fonts;
    std::string folder;
};
