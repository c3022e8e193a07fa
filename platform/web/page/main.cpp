// The viewer's entry point in the page: the page has put the pack's archives into the
// program's file system and passes the command line (the pack's folder, and for a scripted
// run --script). A scripted run runs whole at once; the viewer itself runs in the browser's
// frames: the first callbacks run the start-up, a refresh of steps each, then each callback takes
// every waiting message and runs one frame. When the viewer ends, the page is told with the exit
// status.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "app/frame_pacing.h"
#include "app/script_run.h"
#include "app/shell.h"
#include "app/viewer_state.h"
#include "platform/web/web_input.h"

namespace {

bool Started = false;
bool Running = true;
uint64_t FramesRun = 0;

EM_JS(void, TellPageViewerEnded, (int status), {
  if (Module['onViewerEnd']) Module['onViewerEnd'](status);
});

// Frames the viewer has run, and when the first one ran, for the page's measurements.
EM_JS(void, TellPageFrameRan, (), {
  if (!Module['zytFirstFrameAt']) Module['zytFirstFrameAt'] = performance.now();
  Module['zytFrames'] = (Module['zytFrames'] || 0) + 1;
});

void EndViewer(int status) {
  Running = false;
  emscripten_cancel_main_loop();
  Shutdown();
  TellPageViewerEnded(status);
}

// Start-up steps, as many as fit in one refresh, so the page shows the loading bar moving
// between items: the browser shows one image a refresh, as the desktop's paced loading
// screen presents one at most. The callback that finishes start-up returns with the full
// bar drawn, and the frames begin with the next.
void RunStartupSteps() {
  const double budgetMs = 1000.0 / DefaultRefreshRate;
  const double beginMs = emscripten_get_now();
  do {
    switch (RunStartupStep()) {
      case StartupState::Loading:
        break;
      case StartupState::Failed:
        EndViewer(ExitCannotStart);
        return;
      case StartupState::Ready:
        Started = true;
        return;
    }
  } while (emscripten_get_now() - beginMs < budgetMs);
}

void ViewerFrame() {
  if (!Started) {
    RunStartupSteps();
    return;
  }
  for (;;) {
    switch (RunLoopTurn()) {
      case LoopTurn::Quit:
        EndViewer(ExitSuccess);
        return;
      case LoopTurn::Frame:
        ++FramesRun;
        TellPageFrameRan();
        return;
      case LoopTurn::Message:
      case LoopTurn::Wait:
        break;
    }
  }
}

int RunScript(const ViewerOptions& options) {
  ScriptRunOptions script{options.scriptPath, options.wavPath, true, options.packFolder};
  int status = ExitSuccess;
  if (!PrepareScriptRun(script, &status)) return status;
  if (!EnterPackFolder(options)) return ExitCannotStart;
  return RunPreparedScript();
}

}  // namespace

// The viewer's state as a scripted run prints it, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zytpack_state() {
  static std::string text;
  text = ViewerState(FramesRun, Running).dump();
  return text.c_str();
}

int main(int argc, char** argv) {
  ViewerOptions options = ParseCommandLine(argc, argv);
  if (options.action != CommandLineAction::Run) {
    int status = FinishWithoutViewer(options);
    TellPageViewerEnded(status);
    return status;
  }
  if (!options.scriptPath.empty()) {
    int status = RunScript(options);
    TellPageViewerEnded(status);
    return status;
  }
  if (!EnterPackFolder(options)) {
    TellPageViewerEnded(ExitCannotStart);
    return ExitCannotStart;
  }
  ListenToPage();
  // The browser calls the frame at its display's rate; the program returns between frames.
  emscripten_set_main_loop(ViewerFrame, 0, false);
  return ExitSuccess;
}
