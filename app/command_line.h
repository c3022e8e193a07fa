// The viewer's command line:
//
//   zytpack [PACK_FOLDER] [--display switch|scale|window] [--script FILE] [--wav FILE]
//           [--headless] [--help] [--version]
//
// Options are rows of one table (command_line.cpp): a name, the name of its value (none for a
// flag), a line of help and the function that stores it in ViewerOptions. A new option is a
// new row and, where it keeps a value, a new field below.
#pragma once

#include <cstdio>
#include <string>

#include "platform/gl_window.h"

// What the command line asks the program to do.
enum class CommandLineAction {
  Run,          // start the viewer
  ShowHelp,     // print the usage on stdout, exit 0
  ShowVersion,  // print the version on stdout, exit 0
  UsageError,   // print the error and the usage on stderr, exit 2
};

struct ViewerOptions {
  CommandLineAction action = CommandLineAction::Run;
  std::string error;       // UsageError: what was wrong, one line without the program name
  std::string packFolder;  // where the archives are read; empty: the working directory
  DisplayChoice display = DisplayChoice::Automatic;
  std::string scriptPath;  // a script to run instead of a person (script.h); "-" is stdin
  std::string wavPath;     // with a script: where the music of the run is recorded
  bool headless = false;   // with a script: drawn off screen, no display needed
};

// Exit statuses of the viewer.
inline constexpr int ExitSuccess = 0;      // a normal end, --help, --version
inline constexpr int ExitCannotStart = 1;  // no pack where asked, no display, start-up failed
inline constexpr int ExitUsage = 2;        // the command line was not understood

// Reads the words after the program name. Options may come before or after the folder; an
// option's value follows as the next word or after '=' ("--display=scale"); "--" ends the
// options. The first error found wins.
ViewerOptions ParseCommandLine(int argc, const char* const* argv);

// The usage text: the synopsis and one line per option.
void PrintUsage(FILE* out);
// "zytpack VERSION".
void PrintVersion(FILE* out);

// Acts on a command line that does not start the viewer: prints the help, the version or the
// error with the usage, and returns the exit status. Returns -1 for CommandLineAction::Run.
int FinishWithoutViewer(const ViewerOptions& options);

// Makes options.packFolder the working directory; one of the two archives named instead stands
// for its folder. A folder that cannot be entered is one line on stderr and false. What the
// folder holds is not looked at here: the viewer then reads its archives and says what it
// could not read exactly as when started in that folder. An empty packFolder leaves the
// working directory alone.
bool EnterPackFolder(const ViewerOptions& options);
