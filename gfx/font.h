// The bitmap font: one square image holding a 16 x 16 grid of glyph cells, one per byte value,
// uploaded as one OpenGL texture and drawn one textured quad per character.
#pragma once

#include <cstdint>

struct Font {
  uint32_t glName = 0;        // the glyph image's OpenGL texture; 0 while none
  uint32_t cellSize = 0;      // side of one glyph cell in pixels: image width / 16
  int32_t advanceAdjust = 1;  // added to cellSize for the pen advance per character
  int32_t lineAdjust = 1;     // added to cellSize for the step from one line down to the next

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // Deletes the texture while an OpenGL context exists (the global font may outlive it).
  ~Font();
};

// The one font of the program; the shell defines it with its other globals.
extern Font TextFont;

// Loads the TGA entry `name` of the archive at path `archive` into TextFont: black is made
// transparent, the image is uploaded at its own size (its side must be a power of two).
// False when the image cannot be decoded, is not square, or is wider than the OpenGL
// implementation's largest texture.
bool LoadFont(const char* archive, const char* name);
// The same for any font.
bool LoadFont(Font& font, const char* archive, const char* name);
// The part of LoadFont after decoding: checks that the image is square, sets cellSize and
// uploads width x height RGBA pixels (the caller keeps them) as the font's texture.
bool UploadFont(Font& font, const uint8_t* pixels, uint32_t width, uint32_t height);

// Draws the zero-terminated byte string text with the bottom-left corner of the first
// character's cell at (x, y). A line feed returns the pen to x one line step lower; a tab
// advances it by four characters without drawing; every other byte draws its glyph cell.
void DrawText(const Font& font, int32_t x, int32_t y, int32_t depth, const char* text);
