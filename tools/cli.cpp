/*
 * Turns a zyt command line into the run of one command and an exit status. RunTool looks the first
 * word up in CommandTable and then in its caller's table, lets CommandLine::Parse sort the
 * remaining words by the spec it found, runs the command and flushes standard output last.
 * Parsing, usage lines and help all read the same specs, so a new option row is accepted and
 * listed without further code. Complaints go to stderr, and status 2 stands for a command line
 * that could not be run.
 */
#include "tools/cli.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const OptionSpec PasswordOption{"--password", "-p", true, "PASSWORD",
                                "the password of enciphered entries"};
const OptionSpec LogOption{"--log", nullptr, true, "FILE",
                           "write the extraction log to FILE (none is written otherwise)"};
// Every command answers --help with its usage line.
const OptionSpec HelpOption{"--help", "-h", false};

// The usage text is printed as it stands, while the rows after it decide what is accepted, so both
// have to change together. The spaces after a line break in a usage text indent its second line.
// create has its own --password row because there the password enciphers, and the shared row's
// description would not fit.
const std::vector<CommandSpec> CommandTable = {
    {"list", "ARCHIVE [--log FILE]", {LogOption}},
    {"extract",
     "ARCHIVE ENTRY [-o FILE|-] [-p PASSWORD] [--log FILE]",
     {{"--output", "-o", true, "FILE|-",
       "write the entry to FILE (- for standard output, which a terminal only takes with -o -)"},
      PasswordOption,
      LogOption}},
    {"test", "ARCHIVE [-p PASSWORD] [--log FILE]", {PasswordOption, LogOption}},
    {"create",
     "ARCHIVE [--solid] [--method store|fast|normal|best] [--audio auto|off]\n"
     "              [-p PASSWORD] [--marker rar|alt] [--progress] NAME=PATH...",
     {{"--solid", nullptr, false, nullptr, "pack all entries as one stream"},
      {"--method", nullptr, true, "store|fast|normal|best",
       "stored entries, or the compression level (normal by default)"},
      {"--audio", nullptr, true, "auto|off",
       "auto: sampled sound and image rows may use the audio mode where it is smaller"},
      {"--password", "-p", true, "PASSWORD", "encipher every entry with PASSWORD"},
      {"--marker", nullptr, true, "rar|alt", "the archive's first block as written"},
      {"--progress", nullptr, false, nullptr,
       "show the bytes done on standard error even when it is no terminal"}}},
    {"tga",
     "SOURCE [--alpha N] [--key R,G,B] [--max-pixels N] [-p PASSWORD] [--log FILE] -o OUT",
     {{"--alpha", nullptr, true, "N", "the alpha of visible pixels (255 by default)"},
      {"--key", nullptr, true, "R,G,B", "make this colour transparent"},
      {"--max-pixels", nullptr, true, "N",
       "refuse an image of more pixels than N (2^28 by default), from its header"},
      {"--output", "-o", true, "OUT",
       "OUT.png: the picture upright; OUT.rgba: the raw pixels; - : a PNG on standard output"},
      PasswordOption,
      LogOption}},
    {"music",
     "FILE... [--seconds N] [--wav OUT.wav]",
     {{"--seconds", nullptr, true, "N", "play or render N seconds (10 by default)"},
      {"--wav", nullptr, true, "OUT.wav", "render into a 44.1 kHz 16-bit stereo WAV file"}}},
    {"pack",
     "SOURCE_FOLDER -o OUT_FOLDER [--method store|fast|normal|best]\n"
     "              [--unifont FILE] [--threads N] [--staging DIR]",
     {{"--output", "-o", true, "OUT_FOLDER",
       "where both archives go: a folder outside the source folder"},
      {"--method", nullptr, true, "store|fast|normal|best",
       "stored entries, or the compression level (normal by default)"},
      {"--unifont", nullptr, true, "FILE",
       "GNU Unifont's glyphs (.hex) to draw the texts with (Debian's unifont by default)"},
      {"--threads", nullptr, true, "N", "draw and pack with N threads, 1 to 64 (2 by default)"},
      {"--staging", nullptr, true, "DIR", "also leave every entry as a file in DIR"}}},
    {"check", "PACK_FOLDER", {}},
    {"site",
     "PACK_FOLDER -o OUT_FOLDER [--from SITE_FILES]",
     {{"--output", "-o", true, "OUT_FOLDER", "where the site goes"},
      {"--from", nullptr, true, "SITE_FILES",
       "the browser build's site/ folder (build/web/site of the source tree by default)"}}},
};

// The 0 says that the arguments arrive as a va_list, so the compiler can check only the format
// string here.
std::string Format(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string Format(const char* format, va_list args) {
  // A longer message is cut to 1023 characters plus the terminator.
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

void PrintHelp(FILE* out) {
  std::fprintf(out, "usage: zyt COMMAND [ARGS]   (zyt COMMAND --help for one command)\n\n");
  std::fprintf(out, "commands:\n");
  for (const CommandSpec& syntax : CommandTable)
    std::fprintf(out, "  %s\n", UsageLine(syntax).c_str());
  std::fprintf(out, "\n  zyt --version\n  zyt --help\n");
}

}  // namespace

const std::vector<CommandSpec>& AllCommandSpecs() {
  return CommandTable;
}

// The result points into the constant table, so it stays valid while the program runs; nullptr
// means an unknown name.
const CommandSpec* FindCommandSpec(const std::string& name) {
  for (const CommandSpec& syntax : CommandTable) {
    if (name == syntax.name) return &syntax;
  }
  return nullptr;
}

// Results are appended and stored before the fault is looked at, so use a fresh object for each
// command line and ignore its contents after false.
bool CommandLine::Parse(const CommandSpec& syntax, int argc, char** argv) {
  raw_argc = argc;
  raw_argv = argv;
  std::vector<OptionSpec> options = syntax.options;
  // word.option is an index into this copy, so --help goes last to leave the command's own rows in
  // place. For list the copy is --log, --help and helpRow is 1: a word with option 0 is a --log
  // value, and one below 0 is an operand.
  options.push_back(HelpOption);
  const int helpRow = static_cast<int>(options.size()) - 1;
  ParsedWords parsed = ParseOptionWords(options, argc, argv);
  for (const CommandWord& word : parsed.words) {
    if (word.option < 0) {
      operands.push_back(word.text);
    } else if (word.option == helpRow) {
      help = true;
    } else {
      // Kept under the long name even when the short form was typed, which is why Has and Value
      // are asked for "--output" and not "-o".
      given_.emplace_back(options[word.option].name, word.text);
    }
  }
  const char* name = parsed.faultName.c_str();
  switch (parsed.fault) {
    case OptionFault::None:
      return true;
    case OptionFault::Unknown:
      UsageError(syntax, "%s: unknown option '%s'", syntax.name, name);
      break;
    case OptionFault::MissingValue:
      UsageError(syntax, "%s: option '%s' needs a value", syntax.name, name);
      break;
    case OptionFault::UnwantedValue:
      UsageError(syntax, "%s: option '%s' takes no value", syntax.name,
                 options[parsed.faultOption].name);
      break;
  }
  return false;
}

bool CommandLine::Has(const char* name) const {
  for (const auto& [option, value] : given_) {
    if (option == name) return true;
  }
  return false;
}

// Searches to the end so that a repeated option's last value wins: "-o a -o b" gives "b". The
// pointer belongs to given_ and lasts no longer than this object.
const char* CommandLine::Value(const char* name) const {
  const char* found = nullptr;
  for (const auto& [option, value] : given_) {
    if (option == name) found = value.c_str();
  }
  return found;
}

void Complain(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  std::fprintf(stderr, "zyt: %s\n", text.c_str());
}

// error is passed by value, so later calls that change errno cannot alter the reason shown.
void ComplainAboutFile(const char* action, const std::string& path, int error) {
  Complain("cannot %s '%s': %s", action, path.c_str(), std::strerror(error));
}

std::string UsageLine(const CommandSpec& syntax) {
  return std::string("zyt ") + syntax.name + " " + syntax.usage;
}

int UsageError(const CommandSpec& syntax, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  std::fprintf(stderr, "zyt: %s\nusage: %s\n", text.c_str(), UsageLine(syntax).c_str());
  return 2;
}

// A label is put together from the parts a row has, as in "-p, --password PASSWORD" or plain
// "--solid". Only the command's own rows are walked, so --help is not listed, and a command
// without options gets no heading.
int PrintUsage(const CommandSpec& syntax) {
  std::printf("usage: %s\n", UsageLine(syntax).c_str());
  if (!syntax.options.empty()) std::printf("\noptions:\n");
  for (const OptionSpec& option : syntax.options) {
    std::string label = option.name;
    if (option.short_name != nullptr) label = std::string(option.short_name) + ", " + label;
    if (option.value_name != nullptr) label += std::string(" ") + option.value_name;
    std::printf("  %s\n", label.c_str());
    if (option.description != nullptr) std::printf("      %s\n", option.description);
  }
  return FinishStandardOutput() ? 0 : 1;
}

bool FinishStandardOutput() {
  // A failed write leaves the stream's error set: it is said the first time only, so one
  // failure is one line however many checks follow.
  static bool said = false;
  // Cleared so that an old, unrelated error is not given as the reason. If the flush succeeds but
  // an earlier write had failed, errno can still be 0 and the message falls back to "write error".
  errno = 0;
  // The flush finds failures in text still buffered; ferror finds those of earlier writes.
  bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!ok && !said) {
    said = true;
    int error = errno;
    std::fprintf(stderr, "zyt: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
  }
  return ok;
}

int RunTool(const std::vector<CommandEntry>& commands, int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    PrintHelp(stdout);
    return FinishStandardOutput() ? 0 : 1;
  }
  if (name == "--version") {
    std::printf("zyt %s\n", ZYT_VERSION);
    return FinishStandardOutput() ? 0 : 1;
  }
  // Two lookups tell two mistakes apart: a name in no spec is unknown, while one with a spec but
  // no entry in commands reaches the last message, as it belongs to another executable.
  const CommandSpec* syntax = FindCommandSpec(name);
  if (syntax == nullptr) {
    Complain("unknown command '%s' (see zyt --help)", name.c_str());
    return 2;
  }
  for (const CommandEntry& command : commands) {
    if (name != command.name) continue;
    CommandLine args;
    // Skips the program's and the command's names: "zyt list a.rar" has argc 3, and Parse sees the
    // one word "a.rar".
    if (!args.Parse(*syntax, argc - 2, argv + 2)) return 2;
    // Answered before the command runs, so --help works without the operands the command would
    // demand.
    if (args.help) return PrintUsage(*syntax);
    int status = command.run(args);
    // The flush comes first in the condition so that it happens even after a failed command, whose
    // own status is then kept; only a 0 becomes 1.
    if (!FinishStandardOutput() && status == 0) status = 1;
    return status;
  }
  Complain("the command '%s' is not part of this program", name.c_str());
  return 2;
}
