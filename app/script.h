// A script that drives the viewer instead of a person: one command a line, read whole before
// the viewer starts, so that a line it does not understand stops the run before any frame.
//
//   frames N            run N frames, each advancing the clock by the frame step
//   step MS             the frame step from now on (16 ms at the start)
//   wait MS             run frames until MS milliseconds have passed
//   move X Y            the cursor to (X, Y) in the next frame (y counted up from the bottom)
//   mouse DX DY         one relative move as the device reports it (dy down positive)
//   press B / release B / click B     B is left or right; click holds it for one frame
//   key down NAME / key up NAME / tap NAME    SDL's key names; tap holds it for one frame
//   shot FILE.png       the 800 x 600 picture of the last frame
//   state               the viewer's state as one JSON line on standard output
//   expect KEY VALUE    stop with status 1 unless the state's KEY equals VALUE (JSON)
//   quit                end the run as a close request does
//
// Blank lines are ignored; '#' at the start of a word starts a comment to the end of the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_json.h"

enum class ScriptOp {
  Frames,   // count: frames to run
  Step,     // count: milliseconds per frame
  Wait,     // count: milliseconds to run frames for
  Move,     // x, y: where the cursor goes
  Mouse,    // x, y: the device's dx and dy
  Press,    // count: the button (0 left, 1 right)
  Release,  // count: the button
  Click,    // count: the button
  KeyDown,  // count: the virtual-key code
  KeyUp,    // count: the virtual-key code
  Tap,      // count: the virtual-key code
  Shot,     // text: the PNG file, as an absolute path
  State,
  Expect,  // text: the key path; expected: the value
  Quit,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::State;
  int line = 0;        // 1 for the script's first line
  std::string source;  // the line as written, without its comment, for messages
  int64_t count = 0;   // see ScriptOp
  int32_t x = 0;       // Move, Mouse
  int32_t y = 0;       // Move, Mouse
  std::string text;    // Shot, Expect
  StateJson expected;  // Expect
};

// Where a script went wrong: its line (1 for the first) and why.
struct ScriptError {
  int line = 0;
  std::string reason;
};

// Reads the whole script. Relative shot files are taken from baseFolder (the folder the
// program was started in). False, with the first error, when a line is not understood.
bool ParseScript(std::string_view text, const std::string& baseFolder,
                 std::vector<ScriptCommand>* commands, ScriptError* error);

// Reads the script file, or standard input for "-". False with the system's reason.
bool ReadScriptText(const std::string& path, std::string* text, std::string* why);
