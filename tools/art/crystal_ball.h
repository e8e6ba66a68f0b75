// The crystal ball on its bronze stand, the motif of the skin and of the program's icon.
// Every function answers for one point of the target picture, so callers choose the size
// and sample as finely as they like; coordinates are target pixels.
#pragma once

#include <cstdint>

#include "art/canvas.h"

namespace tools {

struct Ball {
    double centreX;
    double centreY;
    double radius;
    std::uint32_t seed;  // of the mist inside the glass
};

// The glass seen at the point; false outside the ball.
bool GlassAt(const Ball& ball, double x, double y, Colour& colour);

// Light of the glow around the ball, to be added to whatever lies behind the point; none
// inside the ball.
Colour HaloLight(const Ball& ball, double x, double y);

// The stand, which stands in front of the ball's lower part; false outside it.
bool StandAt(const Ball& ball, double x, double y, Colour& colour);

// Where the stand's foot touches the ground.
double StandFootY(const Ball& ball);
// Half the width of the foot.
double StandFootHalfWidth(const Ball& ball);

}  // namespace tools
