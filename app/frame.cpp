#include <GL/gl.h>

#include "app/shell.h"
#include "audio/playlist.h"
#include "gfx/cursor_shadow.h"
#include "gfx/texture.h"
#include "platform/gl_window.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"

void RunFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  InputState.FrameTime = Input().TickCount();
  AdvancePlaylist();
  ReadMouse();

  // The current screen draws its page and reacts to the input. A number that names no
  // screen leaves the screen cleared.
  FrameOperation screen = FrameOperationFor(ScreenId);
  if (screen != nullptr) screen();
  EndFrameKeys();  // a tap shorter than a frame has now been seen once

  // The cursor point is the upper-left corner of the cursor image, which hangs below it; the
  // shadow lies 6 pixels to the left and 13 above. Both measure from the cursor's height.
  int32_t h = static_cast<int32_t>(CursorTexture.height);
  DrawTexture(ShadowTexture, InputState.CursorX - 6, InputState.CursorY - h + 13, -1, 1.0f);
  DrawTexture(CursorTexture, InputState.CursorX, InputState.CursorY - h, 0, 1.0f);

  SwapGLWindow();
  Input().FramePresented();
}
