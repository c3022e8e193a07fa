#include "app/load_ahead.h"
#include "app/shell.h"
#include "archive/resume_point.h"
#include "audio/playlist.h"
#include "platform/gl_window.h"
#include "state/input.h"

void Shutdown() {
  StopLoadingAhead();
  EndLoadingScreens();  // a start-up that ended early leaves them on
  RestoreDisplayMode();
  ReleaseGLContext();
  CloseGLWindow();
  ReleaseMouse();
  StopSound();
  // The archive reader's kept decoding state (the pack's window and tables).
  ReleaseResumePoints();
  ForgetStartupRun();
}
