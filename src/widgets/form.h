// HForm: the root of a widget tree, drawn as a background bitmap that covers the form,
// configured from one section of the form's INI file. It owns the tree's RootState: the
// window, the display, the stylus bookkeeping, the key codes, the frame and the timers.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/widget.h"

class HFontList;
class HIniFile;

class HForm : public HWidget {
  public:
    // A root. bitmapList may be null. The form takes the size of bitmap backgroundIndex
    // when bitmapList holds it, otherwise the size of the screen; a null font adds none.
    HForm(HResources* bitmapList, std::int32_t backgroundIndex, const HFont* font);

    // The whole background at the form's corner; with a clip only the background pixels
    // under it. An index that names no bitmap draws nothing.
    void Draw(const Rect* clip) override;

    // Reads "font", "resource", "transparentColor" and "transparency" of section. Keeps
    // the form's size and position; an empty "resource" keeps the background index, an
    // unknown one makes it -1.
    void Load(const HIniFile& ini, const std::string& section, HResources& bitmapList,
              const HFontList& fontList);

    std::int32_t background;  // index of the background bitmap in resources
    RootState rootState;

  protected:
    RootState* OwnRootState() override { return &rootState; }
    const RootState* OwnRootState() const override { return &rootState; }
};
