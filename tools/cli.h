// What every zyt command shares: its options and usage line, the words of its messages, and
// checked writes to standard output.
//
// Habits of the command-line tools people trust: options may come anywhere among the
// operands, "--name=value" equals "--name value", "--" ends the options, "-" alone is an
// operand (standard output or input), an unknown option names itself, every message starts
// with "zyt: " and names the file and the system's reason, and a failed write to standard
// output is a failure of the command.
#pragma once

#include <string>
#include <vector>

#include "options/option_parser.h"

struct CommandSpec {
  const char* name;   // "extract"
  const char* usage;  // what follows "zyt extract" in the usage line
  std::vector<OptionSpec> options;
};

// Every command of the tool, in the order `zyt --help` lists them, whichever executable runs
// it (`zyt` itself or its companion `zyt-media`).
const std::vector<CommandSpec>& AllCommandSpecs();
const CommandSpec* FindCommandSpec(const std::string& name);

class CommandLine {
 public:
  // Parses the arguments after the command's name. False, after a message and the usage line
  // on stderr, when an option is unknown or lacks its value. --help / -h sets help.
  bool Parse(const CommandSpec& syntax, int argc, char** argv);

  bool help = false;
  std::vector<std::string> operands;
  // The arguments as given, for a command that hands them on to another program.
  int raw_argc = 0;
  char** raw_argv = nullptr;

  // An option by its long name ("--solid"): given at all, and its last value (or nullptr).
  bool Has(const char* name) const;
  const char* Value(const char* name) const;

 private:
  std::vector<std::pair<std::string, std::string>> given_;
};

// "zyt: " and the formatted message on stderr.
void Complain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "zyt: cannot ACTION 'PATH': REASON" with the system's words for error (an errno value).
void ComplainAboutFile(const char* action, const std::string& path, int error);

// A wrong command line: the message, then the command's usage line, on stderr. Returns 2,
// the status of a usage error.
int UsageError(const CommandSpec& syntax, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The command's usage line and a line on each of its options on stdout (zyt COMMAND --help).
// Returns 0, or 1 when it could not be written.
int PrintUsage(const CommandSpec& syntax);
std::string UsageLine(const CommandSpec& syntax);

// Flushes standard output and reports whether everything written to it arrived; says so on
// stderr when it did not (a full disk, a closed pipe).
bool FinishStandardOutput();

// The whole tool over a table of its commands: dispatches to the command, answers --help and
// --version, and turns a failed write to standard output into status 1.
struct CommandEntry {
  const char* name;
  int (*run)(const CommandLine& args);
};
int RunTool(const std::vector<CommandEntry>& commands, int argc, char** argv);
