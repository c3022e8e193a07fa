// Reading a texture's pixels back: OpenGL hands a texture's image out directly, WebGL only
// through a framebuffer it is attached to.
#pragma once

#include <cstdint>

// Reads the width x height RGBA image of texture glName (its whole level 0) into rgba, rows
// from the bottom up, and leaves the texture bound. False when it cannot be read.
bool ReadTexturePixels(uint32_t glName, uint32_t width, uint32_t height, uint8_t* rgba);
