// The viewer's entry point: start-up, the message loop, shut-down. The exit status is 0
// after a normal end and 1 when start-up could not complete (it has said why on stderr).
// With --script FILE the viewer runs the script instead of waiting for a person.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/script_run.h"
#include "app/shell.h"

int main(int argc, char** argv) {
  ScriptRunOptions script;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
      script.scriptPath = argv[++i];
    else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc)
      script.wavPath = argv[++i];
    else if (std::strcmp(argv[i], "--headless") == 0)
      script.headless = true;
  }
  if (!script.scriptPath.empty()) {
    int status = 0;
    if (!PrepareScriptRun(script, &status)) return status;
    if (script.headless) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("ZYT_WINDOWED", "1", 1);
    }
    return RunPreparedScript();
  }
  bool started = Startup();
  MessageLoop();
  Shutdown();
  return started ? 0 : 1;
}
