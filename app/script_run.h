// A scripted run: the viewer driven by a script (script.h) instead of a person, on a virtual
// clock that moves only as the script says. The music is rendered in step with that clock,
// so a run gives the same frames, state and sound on every machine, however fast it is.
#pragma once

#include <string>

// What a scripted run is asked for on the command line.
struct ScriptRunOptions {
  std::string scriptPath;  // the script, or "-" for standard input
  std::string wavPath;     // where the music goes as a WAV file; empty for nowhere
  bool headless = false;   // draw off screen: no display needed
  std::string packFolder;  // where the archives are; empty for the working directory
};

// Exit statuses of a scripted run besides the viewer's own.
inline constexpr int ScriptFailed = 1;  // an expect line failed, or a file could not be written
// The script (or its file) could not be read, or an output of the run is one of its inputs.
inline constexpr int ScriptNotUnderstood = 2;

// Before the pack folder is entered: reads and checks the whole script, refuses outputs (the
// WAV file, the screenshots) that are one of the run's inputs (the script, either archive)
// and opens the WAV file, with relative names taken from the folder the program was started
// in. False, having said why on stderr, when the run cannot begin; status is then the exit
// status.
bool PrepareScriptRun(const ScriptRunOptions& options, int* status);

// Runs the viewer on the prepared script: the sound output and the input source set up,
// start-up, the script's commands, shut-down. Returns the exit status.
int RunPreparedScript();
