#include <GL/gl.h>

#include "app/input.h"
#include "app/shell.h"
#include "app/startup_steps.h"
#include "platform/gl_window.h"
#include "screens/screens.h"

void RunFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  InputState.FrameTime = Input().TickCount();
  AdvancePlaylistStep();
  ReadMouse();

  // The current screen draws its page and reacts to the input. A number that names no
  // screen leaves the screen cleared.
  FrameOperation screen = FrameOperationFor(ScreenId);
  if (screen != nullptr) screen();

  // The cursor point is the upper-left corner of the cursor image, which hangs below it; the
  // shadow lies 6 pixels to the left and 13 above. Both measure from the cursor's height.
  int32_t h = CursorHeight();
  DrawShadowTexture(InputState.CursorX - 6, InputState.CursorY - h + 13, -1);
  DrawCursorTexture(InputState.CursorX, InputState.CursorY - h, 0);

  SwapGLWindow();
  Input().FramePresented();
}
