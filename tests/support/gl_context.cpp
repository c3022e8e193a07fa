#include "tests/support/gl_context.h"

#include <GL/gl.h>

#include "app/shell.h"
#include "platform/gl_window.h"

namespace {
void ResetState() {
  SetUpDrawingState();  // the viewer's own projection and drawing state
  glColor4f(1, 1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glReadBuffer(GL_BACK);
}
}  // namespace

bool EnsureGLContext() {
  // A test that ran the viewer's shut-down has closed the window: open it again.
  if (!HasGLContext() && !(InitVideo() && OpenGLWindow(800, 600))) return false;
  ResetState();
  return true;
}

std::array<uint8_t, 4> ReadPixel(int x, int y) {
  std::array<uint8_t, 4> pixel{};
  glFinish();
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

void ClearScreen() {
  glClear(GL_COLOR_BUFFER_BIT);
}
