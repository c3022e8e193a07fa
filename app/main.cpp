// The viewer's entry point: the command line, start-up, the message loop (frames paced to
// the display's refresh), shut-down. The exit status is 0 after a normal end, 1 when the pack
// folder or start-up failed (it has said why on stderr) and 2 when the command line was not
// understood. With --script the viewer runs the script on its own clock instead of waiting
// for a person, unpaced (status 1 also when an expect line fails, 2 when the script is not
// understood).
#include <cstdlib>

#include "app/command_line.h"
#include "app/frame_pacing.h"
#include "app/heap.h"
#include "app/script_run.h"
#include "app/shell.h"
#include "platform/gl_window.h"

namespace {

int RunScript(const ViewerOptions& options) {
  ScriptRunOptions script{options.scriptPath, options.wavPath, options.headless,
                          options.packFolder};
  // The script and the WAV file are named from the folder the viewer was started in.
  int status = ExitSuccess;
  if (!PrepareScriptRun(script, &status)) return status;
  if (!EnterPackFolder(options)) return ExitCannotStart;
  if (options.headless) {
    // SDL's off-screen driver: an OpenGL surface on Mesa without any display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ChooseDisplay(DisplayChoice::Window);
  } else {
    ChooseDisplay(options.display);
  }
  return RunPreparedScript();
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeap();
  ViewerOptions options = ParseCommandLine(argc, argv);
  if (options.action != CommandLineAction::Run) return FinishWithoutViewer(options);
  if (!options.scriptPath.empty()) return RunScript(options);
  if (!EnterPackFolder(options)) return ExitCannotStart;
  ChooseDisplay(options.display);

  bool started = Startup();
  StartFramePacing(DisplayRefreshRate());
  MessageLoop();
  Shutdown();
  return started ? ExitSuccess : ExitCannotStart;
}
