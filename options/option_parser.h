// The command-line rules both programs follow: options may come anywhere among the operands,
// "--name=value" equals "--name value", "--" ends the options, "-" alone (and an empty word)
// is an operand, and an unknown option is named as written. The words are read against a
// table of the program's options; what a word means and how an error is worded stay with the
// program.
#pragma once

#include <span>
#include <string>
#include <vector>

// One option of a program: its long name ("--output"), a short alias ("-o") or null, whether
// a value follows it, and for the help: what the value is and what the option does.
struct OptionSpec {
  const char* name;
  const char* short_name;
  bool takes_value;
  const char* value_name = nullptr;   // "PASSWORD"
  const char* description = nullptr;  // one line
};

// One word of the command line as read: an operand, or an option with its value.
struct CommandWord {
  int option = -1;   // the option's row in the table; -1 for an operand
  std::string text;  // the operand, or the option's value ("" for a flag)
};

enum class OptionFault {
  None,
  Unknown,       // a word that looks like an option names none of the table
  MissingValue,  // the option takes a value and the words ended
  UnwantedValue  // "--flag=value" for an option that takes none
};

// The words in the order given, up to the first fault.
struct ParsedWords {
  std::vector<CommandWord> words;
  OptionFault fault = OptionFault::None;
  std::string faultName;  // the option as written, without its "=value"
  int faultOption = -1;   // MissingValue, UnwantedValue: the option's row
};

// Reads the words (without the program's or command's name) against the table.
ParsedWords ParseOptionWords(std::span<const OptionSpec> options, int count,
                             const char* const* words);
