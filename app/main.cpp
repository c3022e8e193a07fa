// The viewer's entry point: the command line, start-up, the message loop, shut-down. The
// exit status is 0 after a normal end, 1 when the pack folder or start-up failed (it has said
// why on stderr) and 2 when the command line was not understood.
#include "app/command_line.h"
#include "app/shell.h"

int main(int argc, char** argv) {
  ViewerOptions options = ParseCommandLine(argc, argv);
  if (options.action != CommandLineAction::Run) return FinishWithoutViewer(options);
  if (!EnterPackFolder(options)) return ExitCannotStart;
  ChooseDisplay(options.display);

  bool started = Startup();
  MessageLoop();
  Shutdown();
  return started ? ExitSuccess : ExitCannotStart;
}
