#include "app/input.h"
#include "app/shell.h"
#include "audio/playlist.h"
#include "platform/gl_window.h"

void Shutdown() {
  RestoreDisplayMode();
  ReleaseGLContext();
  CloseGLWindow();
  ReleaseMouse();
  StopSound();
}
