#include <GL/gl.h>

#include "app/globals.h"
#include "app/shell.h"
#include "gfx/texture.h"
#include "platform/gl_window.h"

// The loading screen: the image at the screen's lower-left corner, and over it a bar 3 units
// high that grows to the left from x 728 and reaches x 469 at fraction 1.
void ShowProgress(float fraction) {
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTexture(LoadingTexture, 0, 0, -2, 1.0f);  // at the corner, not centred

  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_TEXTURE_2D);
  glColor3ub(49, 103, 158);
  float left = 728.0f - fraction * 259.0f;
  glBegin(GL_QUADS);
  glVertex3f(728.0f, 112.0f, -2.0f);
  glVertex3f(728.0f, 115.0f, -2.0f);
  glVertex3f(left, 115.0f, -2.0f);
  glVertex3f(left, 112.0f, -2.0f);
  glEnd();
  glPopAttrib();

  SwapGLWindow();
}
