// The form's background: a crystal ball glowing on its stand under a starry night sky, the
// answer area at its heart.
#pragma once

#include "art/canvas.h"
#include "art/crystal_ball.h"
#include "common/layout.h"

namespace tools {

Ball BallOf(const SkinLayout& layout);
Canvas PaintBackground(const SkinLayout& layout);

}  // namespace tools
