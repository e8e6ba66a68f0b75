// What the browser backend's screen tells its other parts.
#pragma once

namespace web {

// The canvas lost its pixels: the next frame is sent whole.
void ForgetShownFrame();

}  // namespace web
