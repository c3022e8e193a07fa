#include "app/input.h"
#include "app/shell.h"
#include "app/startup_steps.h"
#include "platform/gl_window.h"

void Shutdown() {
  RestoreDisplayMode();
  ReleaseGLContext();
  CloseGLWindow();
  ReleaseMouse();
  StopSoundLibrary();
}
