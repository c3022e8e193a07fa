#include <GL/gl.h>

#include "app/shell.h"
#include "contract/layout.h"
#include "gfx/texture.h"
#include "platform/gl_window.h"
#include "state/globals.h"

// The loading screen: the image at the screen's lower-left corner, and over it a bar 3 units
// high that grows to the left from x 728 and reaches x 469 at fraction 1.
void DrawLoadingScreen(float fraction) {
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTexture(LoadingTexture, 0, 0, -2, 1.0f);  // at the corner, not centred

  glDisable(GL_TEXTURE_2D);
  glColor3ub(49, 103, 158);
  constexpr float right = layout::LoadingBarRight;
  constexpr float bottom = layout::LoadingBarBottom;
  constexpr float top = layout::LoadingBarTop;
  float left = right - fraction * (layout::LoadingBarRight - layout::LoadingBarLeft);
  glBegin(GL_QUADS);
  glVertex3f(right, bottom, -2.0f);
  glVertex3f(right, top, -2.0f);
  glVertex3f(left, top, -2.0f);
  glVertex3f(left, bottom, -2.0f);
  glEnd();
  // Back to the drawing state every draw relies on (SetUpDrawingState): textures on, the
  // current colour white.
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);

  SwapGLWindow();
}
