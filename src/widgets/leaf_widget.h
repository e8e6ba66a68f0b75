// HLeafWidget: the base of a widget without children that draws itself whole whenever its
// parent paints it, so painting it is drawing it. Base is HWidget or one of its kinds.
#pragma once

#include "device/rect.h"

template <typename Base>
class HLeafWidget : public Base {
  public:
    using Base::Base;

    void Paint(const Rect* clip) override { this->Draw(clip); }
};
