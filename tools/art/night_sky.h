// The night landscape behind the crystal ball: sky, moon, hills and stars. Coordinates
// are those of the 240 x 320 design; a larger skin samples them more finely.
#pragma once

#include "art/canvas.h"

namespace tools {

Colour SkyAt(double u, double v);

// false where the moon is not; the light around it comes with SkyAt.
bool MoonAt(double u, double v, Colour& colour);
// Whether the point lies on the moon or close enough that a star there would crowd it.
bool NearMoon(double u, double v);

// The line of the far hills and the edge of the near ground, in design rows.
double FarHillTop(double u);
double NearGroundTop(double u);
Colour FarHillAt(double u, double v);
Colour GroundAt(double v);

// Stars in the open sky, drawn pixel-exactly onto a canvas painted at scale (1 or 2).
// isOpenSky tells whether a design point shows sky, so no star lands on the ball or the hills.
using OpenSkyTest = bool (*)(double u, double v, const void* context);
void PaintStars(Canvas& canvas, int scale, OpenSkyTest isOpenSky, const void* context);

}  // namespace tools
