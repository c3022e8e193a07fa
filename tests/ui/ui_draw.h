// Helpers for the controls' drawing tests: solid and patterned images uploaded straight into
// textures (no archive needed), and colour checks on pixels read back from the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/texture.h"

using Rgba = std::array<uint8_t, 4>;

// The colour the test context clears to.
inline constexpr Rgba ClearColour{24, 35, 41, 255};

// Uploads a width x height image of one opaque colour into the texture.
void FillTexture(Texture& texture, uint32_t width, uint32_t height, Rgba colour);
// Uploads an image given as RGBA rows from the bottom up.
void UploadImage(Texture& texture, uint32_t width, uint32_t height,
                 const std::vector<uint8_t>& pixels);
// The pixel at (x, y) of the back buffer, alpha forced to 255 (the buffer's alpha is of no
// interest: only colours reach the screen).
Rgba ScreenColour(int x, int y);
