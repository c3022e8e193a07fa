#include "tests/support/gl_context.h"

#include <GL/gl.h>

#include "platform/gl_window.h"

namespace {
void ResetState() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 800, 0, 600, -5, 5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.094f, 0.137f, 0.16f, 1.0f);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
