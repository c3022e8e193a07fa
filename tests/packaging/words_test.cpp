// The programs' words agree: every command and option that `zyt --help` and `zytpack --help`
// list is in the synopsis of the manual page and in the README's usage block, and nothing
// else is; `zyt COMMAND --help` describes each option of the command.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

std::string ReadText(const std::string& path) {
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The option names in a text: a dash or two and a word, after the start of a line, a space,
// '[' or '|'.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> found;
  std::regex option(R"((?:^|[\s\[|])(--?[a-z][a-z0-9-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

// The commands in a text: the word after "zyt " at the start of a line.
std::set<std::string> Commands(const std::string& text) {
  std::set<std::string> found;
  std::regex command(R"((?:^|\n)\s*(?:\.B )?zyt ([a-z]+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), command);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

// A manual page's synopsis as plain words: from .SH SYNOPSIS to the next section, with the
// escaped dashes made plain.
std::string Synopsis(const std::string& page) {
  size_t start = page.find(".SH SYNOPSIS");
  size_t end = page.find(".SH ", start + 1);
  std::string text = page.substr(start, end - start);
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return text;
}

// The README's code block that follows the line holding marker.
std::string ReadmeBlock(const std::string& marker) {
  std::string readme = ReadText(std::string(ZYT_SOURCE_DIR) + "/README.md");
  size_t at = readme.find(marker);
  size_t start = readme.find("```\n", at) + 4;
  size_t end = readme.find("```", start);
  return readme.substr(start, end - start);
}

std::string Said(const std::string& command) {
  std::string out;
  EXPECT_EQ(RunCommand(command, &out), 0) << command;
  return out;
}

TEST(Words, ZytsOptionsAndCommandsAreTheSameInHelpManualAndReadme) {
  std::string help = Said(ToolPath() + " --help");
  std::string manual = Synopsis(ReadText(std::string(ZYT_SOURCE_DIR) + "/packaging/zyt.1"));
  std::string readme = ReadmeBlock("lists its commands:");
  EXPECT_EQ(Options(manual), Options(help));
  EXPECT_EQ(Options(readme), Options(help));
  EXPECT_EQ(Commands(manual), Commands(help));
  EXPECT_EQ(Commands(readme), Commands(help));
  EXPECT_EQ(Commands(help).size(), 9u);
}

TEST(Words, ZytpacksOptionsAreTheSameInHelpManualAndReadme) {
  std::string help = Said("env -u DISPLAY '" + std::string(ZYT_VIEWER_PATH) + "' --help");
  std::string usage = help.substr(0, help.find("\n\n"));
  std::string manual = Synopsis(ReadText(std::string(ZYT_SOURCE_DIR) + "/packaging/zytpack.6"));
  std::string readme = ReadmeBlock("or from the\nfolder it is started in.");
  EXPECT_EQ(Options(manual), Options(usage));
  EXPECT_EQ(Options(readme), Options(usage));
  std::set<std::string> described = Options(help.substr(usage.size()));
  for (const std::string& option : Options(usage)) {
    EXPECT_TRUE(described.count(option)) << option << " has its line of help";
  }
}

// Each command's help names each of its options with a line saying what it does.
TEST(Words, EachCommandsHelpDescribesEachOption) {
  for (const char* command : {"list", "extract", "test", "create", "tga", "music", "pack"}) {
    SCOPED_TRACE(command);
    std::string help = Said(ToolPath() + " " + command + " --help");
    std::string usage = help.substr(0, help.find("\n\n"));
    std::set<std::string> listed = Options(usage);
    std::istringstream lines(help.substr(usage.size()));
    std::set<std::string> described;
    std::string line, previous;
    while (std::getline(lines, line)) {
      if (line.rfind("      ", 0) == 0 && line.size() > 8) {
        for (const std::string& option : Options(previous)) described.insert(option);
      }
      previous = line;
    }
    for (const std::string& option : listed) {
      EXPECT_TRUE(described.count(option)) << option << " has no line of help";
    }
  }
}

}  // namespace
