// The part of a presented area that differs from what the host already shows, for the
// backends that keep a copy of the shown frame. A fade repaints its whole area, but only its
// text changes, so sending only the changed part saves most of each tick's copy.
#pragma once

#include <cstdint>

#include "device/rect.h"

namespace device {

// Cuts area (inclusive, inside frames whose rows are width pixels apart) down to the smallest
// rectangle holding every pixel of now that differs from shown. False, area unchanged, when
// none differs.
bool CutToChanges(const std::uint16_t* now, const std::uint16_t* shown, int width, Rect& area);

}  // namespace device
