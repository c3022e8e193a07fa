#include "app/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "archive/extract.h"
#include "options/option_parser.h"

namespace {

// One option: "--name" (and an optional short alias), the name of its value in the usage
// (null for a flag) and its help line. Store keeps the value ("" for a flag) in the options
// and returns false when it does not accept it, having said why in options.error.
struct OptionRow {
  const char* name;
  const char* alias;
  const char* valueName;
  const char* help;
  bool (*store)(ViewerOptions& options, const char* value);
};

bool StoreHelp(ViewerOptions& options, const char*) {
  options.action = CommandLineAction::ShowHelp;
  return true;
}

bool StoreVersion(ViewerOptions& options, const char*) {
  // Help asked for on the same line wins: it says more.
  if (options.action != CommandLineAction::ShowHelp)
    options.action = CommandLineAction::ShowVersion;
  return true;
}

bool StoreDisplay(ViewerOptions& options, const char* value) {
  struct Choice {
    const char* word;
    DisplayChoice choice;
  };
  constexpr Choice Choices[] = {
      {"switch", DisplayChoice::Switch},
      {"scale", DisplayChoice::Scale},
      {"window", DisplayChoice::Window},
  };
  for (const Choice& c : Choices) {
    if (std::strcmp(value, c.word) == 0) {
      options.display = c.choice;
      return true;
    }
  }
  options.error = std::string("--display takes switch, scale or window, not '") + value + "'";
  return false;
}

bool StoreScript(ViewerOptions& options, const char* value) {
  if (*value == '\0') {
    options.error = "the script's name is empty";
    return false;
  }
  options.scriptPath = value;
  return true;
}

bool StoreWav(ViewerOptions& options, const char* value) {
  if (*value == '\0') {
    options.error = "the WAV file's name is empty";
    return false;
  }
  options.wavPath = value;
  return true;
}

bool StoreHeadless(ViewerOptions& options, const char*) {
  options.headless = true;
  return true;
}

constexpr OptionRow Options[] = {
    {"--display", nullptr, "switch|scale|window",
     "switch: the display to 800 x 600 full screen (where it offers that mode);\n"
     "scale: fill the screen at its own resolution, proportions kept;\n"
     "window: a window that can be resized (ZYT_WINDOWED=1 means the same)",
     StoreDisplay},
    {"--script", nullptr, "FILE",
     "run the commands of FILE (- for standard input) instead of waiting for a person,\n"
     "on a clock that moves only as the script says; the README lists the commands",
     StoreScript},
    {"--wav", nullptr, "FILE",
     "with --script: record the music of the run, 44.1 kHz 16-bit stereo, in step with\n"
     "the script's clock",
     StoreWav},
    {"--headless", nullptr, nullptr,
     "with --script: draw off screen (OpenGL on Mesa), no display needed", StoreHeadless},
    {"--help", "-h", nullptr, "print this help and exit", StoreHelp},
    {"--version", nullptr, nullptr, "print the version and exit", StoreVersion},
};

// The table as the shared parser reads it: each row's names and whether a value follows.
constexpr auto OptionSpecs = [] {
  std::array<OptionSpec, std::size(Options)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {Options[i].name, Options[i].alias, Options[i].valueName != nullptr};
  }
  return rows;
}();

ViewerOptions Failed(ViewerOptions options, std::string error) {
  options.action = CommandLineAction::UsageError;
  options.error = std::move(error);
  return options;
}

bool StoreFolder(ViewerOptions& options, const std::string& word) {
  if (!options.packFolder.empty()) {
    options.error = "one pack folder only, not '" + options.packFolder + "' and '" + word + "'";
    return false;
  }
  if (word.empty()) {
    options.error = "the pack folder's name is empty";
    return false;
  }
  options.packFolder = word;
  return true;
}

std::string FaultText(const ParsedWords& parsed) {
  switch (parsed.fault) {
    case OptionFault::None:
      break;
    case OptionFault::Unknown:
      return "unknown option '" + parsed.faultName + "'";
    case OptionFault::MissingValue: {
      const OptionRow& row = Options[parsed.faultOption];
      return std::string(row.name) + " needs a value: " + row.valueName;
    }
    case OptionFault::UnwantedValue:
      return std::string(Options[parsed.faultOption].name) + " takes no value";
  }
  return {};
}

}  // namespace

ViewerOptions ParseCommandLine(int argc, const char* const* argv) {
  ViewerOptions options;
  // The words up to the first one not understood act in their order, so the first error wins.
  ParsedWords parsed = ParseOptionWords(OptionSpecs, argc - 1, argv + 1);
  for (const CommandWord& word : parsed.words) {
    bool stored = word.option < 0 ? StoreFolder(options, word.text)
                                  : Options[word.option].store(options, word.text.c_str());
    if (!stored) return Failed(options, options.error);
  }
  if (parsed.fault != OptionFault::None) return Failed(options, FaultText(parsed));
  if (options.scriptPath.empty() && (!options.wavPath.empty() || options.headless)) {
    return Failed(options, std::string(options.headless ? "--headless" : "--wav") +
                               " needs --script: only a scripted run has a clock to follow");
  }
  return options;
}

void PrintUsage(FILE* out) {
  std::fprintf(out, "usage: zytpack [PACK_FOLDER]");
  for (const OptionRow& row : Options) {
    if (row.valueName != nullptr) {
      std::fprintf(out, " [%s %s]", row.name, row.valueName);
    } else {
      std::fprintf(out, " [%s]", row.name);
    }
  }
  std::fprintf(out,
               "\n\nShows the art pack in PACK_FOLDER (the working directory when none is given),"
               "\nwhich holds \"%s\" and \"%s\".\n\noptions:\n",
               InterfaceArchiveName, PackArchiveName);
  for (const OptionRow& row : Options) {
    std::string label = row.name;
    if (row.alias != nullptr) label = std::string(row.alias) + ", " + label;
    if (row.valueName != nullptr) label += std::string(" ") + row.valueName;
    std::fprintf(out, "  %s\n", label.c_str());
    // Each help line indented under its option.
    std::string_view help = row.help;
    while (!help.empty()) {
      size_t end = help.find('\n');
      std::string_view line = help.substr(0, end);
      std::fprintf(out, "      %.*s\n", static_cast<int>(line.size()), line.data());
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
}

void PrintVersion(FILE* out) {
  std::fprintf(out, "zytpack %s\n", ZYT_VERSION);
}

int FinishWithoutViewer(const ViewerOptions& options) {
  switch (options.action) {
    case CommandLineAction::Run:
      return -1;
    case CommandLineAction::ShowHelp:
      PrintUsage(stdout);
      return ExitSuccess;
    case CommandLineAction::ShowVersion:
      PrintVersion(stdout);
      return ExitSuccess;
    case CommandLineAction::UsageError:
      std::fprintf(stderr, "zytpack: %s\n", options.error.c_str());
      PrintUsage(stderr);
      return ExitUsage;
  }
  return ExitUsage;
}

namespace {

// One of the pack's archives named in place of its folder (a file dropped on the desktop
// entry, a file manager's "open with") stands for the folder that holds it.
std::string PackFolderOf(const std::string& given) {
  namespace fs = std::filesystem;
  fs::path path(given);
  std::error_code error;
  std::string name = path.filename().string();
  bool archive = name == InterfaceArchiveName || name == PackArchiveName;
  if (!archive || !fs::is_regular_file(path, error)) return given;
  fs::path parent = path.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

bool EnterPackFolder(const ViewerOptions& options) {
  if (options.packFolder.empty()) return true;
  namespace fs = std::filesystem;
  const std::string folder = PackFolderOf(options.packFolder);
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (error || !fs::is_directory(status)) {
    std::string why = error ? error.message() : std::strerror(ENOTDIR);
    std::fprintf(stderr, "zytpack: cannot open the pack folder \"%s\": %s\n", folder.c_str(),
                 why.c_str());
    return false;
  }
  // What the folder holds is start-up's to find, as in a viewer started there: without the
  // interface archive it cannot start, without the pack archive it runs with its places
  // empty, and either way the missing archive is named once.
  fs::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "zytpack: cannot open the pack folder \"%s\": %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}
