// Reading a pack maker's pictures: PNG (libpng), JPEG (libjpeg-turbo) and TGA (the viewer's
// own decoder), recognised by their content, into 8-bit RGBA rows from the top down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/generate/tga_writer.h"  // Image8

// The largest side a picture may have: what every OpenGL the viewer runs on holds as a
// texture once padded to a power of two.
inline constexpr int MostPictureSide = 8192;

// Decodes the file's bytes. False with a short reason ("not a PNG, JPEG or TGA picture",
// "a damaged PNG: ...") when they are not a picture this reads.
bool DecodePicture(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem);
