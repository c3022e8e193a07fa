// The cursor's shadow: a black silhouette made from "shadow.tga", opaque where the image is
// dark and clear where it is light.
#pragma once

#include <cstdint>

#include "gfx/texture.h"

// The shadow drawn beneath the cursor; the shell defines it with its other globals.
extern Texture ShadowTexture;

// Loads "shadow.tga" from the archive at path `archive` into ShadowTexture and turns it into
// the shadow. Without the image there is no shadow.
void BuildCursorShadow(const char* archive);
// The same for any texture.
void BuildCursorShadow(Texture& shadow, const char* archive);
// Reads an uploaded texture back, rewrites every pixel by ShadowPixel and uploads the result
// under a new name. Nothing when the texture holds no image.
void TurnIntoShadow(Texture& texture);
// Rewrites one RGBA pixel: black, with an alpha that follows the darkness of its colour.
void ShadowPixel(uint8_t* rgba);
