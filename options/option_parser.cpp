/*
 * Sorts command-line words into operands and options in one pass from left to right. An option is
 * looked up in the caller's table and recorded by its row there, not by its name. The first fault
 * ends the pass, and the words read before it stay in the result.
 */
#include "options/option_parser.h"

#include <string_view>

namespace {

// The option's row in the table, or -1.
int FindOption(std::span<const OptionSpec> options, std::string_view name) {
  for (size_t row = 0; row < options.size(); ++row) {
    const OptionSpec& option = options[row];
    if (name == option.name || (option.short_name != nullptr && name == option.short_name)) {
      return static_cast<int>(row);
    }
  }
  return -1;
}

// "-" alone names standard input or output, and an empty word is a name too.
bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

ParsedWords Fault(ParsedWords parsed, OptionFault fault, std::string_view name, int row) {
  parsed.fault = fault;
  parsed.faultName = name;
  parsed.faultOption = row;
  return parsed;
}

}  // namespace

ParsedWords ParseOptionWords(std::span<const OptionSpec> options, int count,
                             const char* const* words) {
  ParsedWords parsed;
  bool optionsEnded = false;
  for (int i = 0; i < count; ++i) {
    std::string_view word = words[i];
    if (optionsEnded || !LooksLikeOption(word)) {
      parsed.words.push_back({-1, std::string(word)});
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value": a long name may carry its value after '='.
    std::string_view name = word;
    bool inlineValue = false;
    size_t equals = word.find('=');
    // Only a double dash splits at '=': "-o=x" is looked up whole, under the name "-o=x".
    if (word.starts_with("--") && equals != std::string_view::npos) {
      name = word.substr(0, equals);
      inlineValue = true;
    }
    int row = FindOption(options, name);
    if (row < 0) return Fault(std::move(parsed), OptionFault::Unknown, name, row);
    CommandWord given{row, {}};
    bool takesValue = options[row].takes_value;
    if (inlineValue) {
      if (!takesValue) return Fault(std::move(parsed), OptionFault::UnwantedValue, name, row);
      // Everything after the first '=' is the value: "--a=b=c" gives "b=c", and "--a=" gives an
      // empty value, not MissingValue.
      given.text = word.substr(equals + 1);
    } else if (takesValue) {
      if (i + 1 >= count) return Fault(std::move(parsed), OptionFault::MissingValue, name, row);
      // The next word is the value whatever it looks like, even "--" or "-x"; ++i keeps the loop
      // from reading it again.
      given.text = words[++i];
    }
    parsed.words.push_back(std::move(given));
  }
  return parsed;
}
