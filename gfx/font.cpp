// Bitmap font loading and text drawing.
//
// Glyph grid: byte value c has its cell in grid row c / 16, counted from the top of the image,
// and column c % 16, counted from the left. Texture row 0 is the image's bottom row, so the
// cell spans s from (c % 16) / 16 to (c % 16 + 1) / 16 and t from (15 - c / 16) / 16 to
// (16 - c / 16) / 16.
//
// The advance and line step may be smaller than the cell (cellSize plus negative
// adjustments), so that neighbouring cells overlap and glyphs sit in the left part of theirs.
#include "gfx/font.h"

#include <GL/gl.h>

#include <cstdlib>

#include "gfx/texture.h"
#include "gfx/textured_quad.h"
#include "gfx/tga.h"
#include "platform/gl_window.h"

namespace {

constexpr uint32_t GridSide = 16;
constexpr int32_t TabCharacters = 4;

// One glyph cell as a quad, texture coordinate first, at the pen position.
void DrawGlyph(const Font& font, uint8_t c, int32_t penX, int32_t lineY, int32_t depth) {
  float s0 = static_cast<float>(c % GridSide) / GridSide;
  float s1 = static_cast<float>(c % GridSide + 1) / GridSide;
  float t0 = static_cast<float>(GridSide - 1 - c / GridSide) / GridSide;
  float t1 = static_cast<float>(GridSide - c / GridSide) / GridSide;
  auto cell = static_cast<int32_t>(font.cellSize);
  TexturedQuad(penX, lineY, cell, cell, depth, s0, t0, s1, t1);
}

}  // namespace

Font::~Font() {
  if (glName != 0 && HasGLContext()) glDeleteTextures(1, &glName);
}

bool LoadFont(Font& font, const char* archive, const char* name) {
  // Full alpha, and the black ground of the glyph image keyed out. An image the OpenGL
  // implementation cannot hold is refused before it is decoded, as pictures are.
  TgaResult image =
      DecodeTga(archive, name, PixelRule{.colourKey = true, .maxSide = MaxTextureSide()});
  if (!image.Ok()) return false;
  bool loaded = UploadFont(font, image.pixels, image.width, image.height);
  std::free(image.pixels);
  return loaded;
}

bool UploadFont(Font& font, const uint8_t* pixels, uint32_t width, uint32_t height) {
  if (width != height) return false;
  font.cellSize = width / GridSide;
  glGenTextures(1, &font.glName);
  glBindTexture(GL_TEXTURE_2D, font.glName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Uploaded at its own size, without padding.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(width),
               0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return true;
}

void DrawText(const Font& font, int32_t x, int32_t y, int32_t depth, const char* text) {
  glBindTexture(GL_TEXTURE_2D, font.glName);
  int32_t advance = static_cast<int32_t>(font.cellSize) + font.advanceAdjust;
  int32_t lineStep = static_cast<int32_t>(font.cellSize) + font.lineAdjust;
  int32_t penX = x;
  int32_t lineY = y;
  for (const char* next = text; *next != '\0'; ++next) {
    auto c = static_cast<uint8_t>(*next);
    if (c == '\n') {
      penX = x;
      lineY -= lineStep;
    } else if (c == '\t') {
      penX += TabCharacters * advance;
    } else {
      DrawGlyph(font, c, penX, lineY, depth);
      penX += advance;
    }
  }
}
