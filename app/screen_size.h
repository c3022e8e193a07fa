// The size of the viewer's screen: the display mode it switches to and its window.
#pragma once

#include <cstdint>

extern int32_t ScreenWidth;   // 800
extern int32_t ScreenHeight;  // 600
