/*
 * Sends the corners counter-clockwise from the lower left, drawn with whatever texture, colour and
 * matrices are current; it binds nothing itself.
 */
#include "gfx/textured_quad.h"

#include <GL/gl.h>

void TexturedQuad(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, float s0,
                  float t0, float s1, float t1) {
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex3i(x, y, depth);
  glTexCoord2f(s1, t0);
  glVertex3i(x + width, y, depth);
  glTexCoord2f(s1, t1);
  glVertex3i(x + width, y + height, depth);
  glTexCoord2f(s0, t1);
  glVertex3i(x, y + height, depth);
  glEnd();
}
