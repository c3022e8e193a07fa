// The viewer's entry point: start-up, the message loop, shut-down. The exit status is 0
// after a normal end and 1 when start-up could not complete (it has said why on stderr).
#include "app/frame_pacing.h"
#include "app/shell.h"
#include "platform/gl_window.h"

int main() {
  bool started = Startup();
  StartFramePacing(DisplayRefreshRate());
  MessageLoop();
  Shutdown();
  return started ? 0 : 1;
}
