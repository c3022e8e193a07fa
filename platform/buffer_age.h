// What the back buffer holds when a frame starts drawing.
#pragma once

#include <cstdint>

// How many presents ago the buffer about to be drawn into was presented: 1 when it holds the
// image presented last, 2 the one before it; 0 when its content is undefined (a new buffer,
// or a driver that does not say: GLX_EXT_buffer_age and EGL_EXT_buffer_age are asked). The
// offscreen picture of a scaled display keeps what was drawn into it: 1. Needs a current
// context.
uint32_t BackBufferAge();
