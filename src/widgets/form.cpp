/*
 * Supplies the root of a widget tree: it takes its size from the background bitmap or the screen
 * and paints that bitmap beneath its children. HWidget::Paint calls Draw, passing null when the
 * form is dirty and a screen rectangle otherwise. Load restyles a form that already exists.
 */
#include "widgets/form.h"

#include "device/user.h"
#include "skin/font.h"
#include "skin/ini_file.h"
#include "skin/resources.h"
#include "widgets/widget_common.h"

HForm::HForm(HResources* bitmapList, std::int32_t backgroundIndex, const HFont* font)
    : background(backgroundIndex) {
    // GetBitmap searches this list, so it is set first. The size setters repaint at once, but
    // without a display Paint returns early and the form stays dirty.
    SetResources(bitmapList);
    if (const HBitmap* bitmap = GetBitmap(background)) {
        SetWidth(bitmap->width);
        SetHeight(bitmap->height);
    } else {
        SetWidth(GetSystemMetrics(SM_CXSCREEN));
        SetHeight(GetSystemMetrics(SM_CYSCREEN));
    }
    AddFont(font);
}

void HForm::Draw(const Rect* clip) {
    if (clip == nullptr) {
        DrawBitmap(background, 0, 0);
        return;
    }
    const Rect own = GetScreenRect();
    // Serves as both source and target: with the form at x 5, a clip starting at 15 copies bitmap
    // column 10 to form column 10.
    const std::int32_t left = clip->left - own.left;
    const std::int32_t top = clip->top - own.top;
    DrawBitmapPart(background, left, top, clip->right - own.left, clip->bottom - own.top, left, top,
                   nullptr);
}

void HForm::Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
                 const HFontList& fontList) {
    const std::string fontName = ini.GetString(section, "font", "font_default");
    const std::string resource = ini.GetString(section, "resource", "");
    const std::int32_t keyColor = ini.GetInt(section, "transparentColor", 0);
    const std::int32_t percent = ini.GetInt(section, "transparency", 0);

    SetResources(&bitmapList);
    AddFont(fontList.FindFont(fontName));
    SetTransparentColor(static_cast<std::uint32_t>(keyColor));
    SetTransparency(TransparencyFromPercent(percent));
    if (!resource.empty()) {
        background = bitmapList.FindBitmap(resource);
    }
}
