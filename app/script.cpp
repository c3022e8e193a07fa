/*
 * Turns script text into checked commands before any of them runs. ParseScript cuts the text into
 * lines, strips comments, splits each line into words and gives them to a LineReader made for that
 * line. The reader picks a method by the first word, and that method fills one ScriptCommand or
 * leaves a reason, which ParseScript returns with the line number at the first error.
 * ReadScriptText is the separate step before it, fetching the text from a file or standard input.
 */
#include "app/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/viewer_state.h"
#include "platform/keymap.h"

namespace {

// Limits that keep a mistyped number from running for days: a million frames are over four
// hours at the usual step.
constexpr int64_t MostFrames = 1000000;
constexpr int64_t MostStep = 60000;
constexpr int64_t MostWait = 24LL * 60 * 60 * 1000;
constexpr int64_t MostMouseMove = 100000;
// The cursor's range: the screen's edges themselves included.
constexpr int32_t ScreenRight = 800;
constexpr int32_t ScreenTop = 600;

// The words of a line, and the rest of the line after a number of words (for key names,
// file names and JSON values, which may hold spaces).
struct Words {
  std::vector<std::string_view> list;
  std::vector<size_t> starts;  // where each word begins in the line
  // This and the words are views, so the script text must outlive them.
  std::string_view line;

  // Keeps the spacing between words: for "key down Left Shift", index 2 gives "Left Shift". Empty
  // when the line has too few words.
  std::string_view RestFrom(size_t index) const {
    if (index >= list.size()) return {};
    std::string_view rest = line.substr(starts[index]);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    return rest;
  }
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The line without its comment: '#' at the start of a word starts it.
std::string_view WithoutComment(std::string_view line) {
  // A '#' inside a word stays, so "shot a#1.png" keeps its file name while "frames 5 #x" becomes
  // "frames 5 ".
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

Words SplitWords(std::string_view line) {
  Words words;
  words.line = line;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // Blanks at the end of the line would otherwise add an empty word.
    if (i == line.size()) break;
    size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    words.list.push_back(line.substr(start, i - start));
    words.starts.push_back(start);
  }
  return words;
}

// A whole number in [lowest, highest]; false with the reason otherwise.
bool ReadNumber(std::string_view word, int64_t lowest, int64_t highest, int64_t* value,
                std::string* why) {
  int64_t number = 0;
  // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
  // character that does not fit. Comparing end with the word's end therefore refuses "12x"; a
  // number too large for 64 bits arrives as an error.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc() || end != word.data() + word.size()) {
    *why = std::string("'").append(word).append("' is not a whole number");
    return false;
  }
  if (number < lowest || number > highest) {
    *why = std::string(word) + " is outside " + std::to_string(lowest) + " to " +
           std::to_string(highest);
    return false;
  }
  *value = number;
  return true;
}

// The reader of one line: fills the command, or says why it cannot.
class LineReader {
 public:
  LineReader(const Words& lineWords, const std::string& folder, ScriptCommand* out)
      : words(lineWords), baseFolder(folder), command(out) {}

  // Needs at least one word; ParseScript skips lines without any.
  bool Read(std::string* why) {
    std::string_view name = words.list[0];
    struct Form {
      const char* name;
      bool (LineReader::*read)(std::string*);
    };
    // A new command needs a row here, its method and its ScriptOp. Names match exactly, capitals
    // included.
    static constexpr Form Forms[] = {
        {"frames", &LineReader::ReadFrames},   {"step", &LineReader::ReadStep},
        {"wait", &LineReader::ReadWait},       {"move", &LineReader::ReadMove},
        {"mouse", &LineReader::ReadMouse},     {"press", &LineReader::ReadPress},
        {"release", &LineReader::ReadRelease}, {"click", &LineReader::ReadClick},
        {"key", &LineReader::ReadKey},         {"tap", &LineReader::ReadTap},
        {"shot", &LineReader::ReadShot},       {"state", &LineReader::ReadState},
        {"expect", &LineReader::ReadExpect},   {"quit", &LineReader::ReadQuit},
    };
    for (const Form& form : Forms) {
      if (name == form.name) return (this->*form.read)(why);
    }
    *why = "unknown command '" + std::string(name) + "'";
    return false;
  }

 private:
  bool WordCount(size_t count, const char* usage, std::string* why) {
    if (words.list.size() == count) return true;
    *why = std::string("expected ") + usage;
    return false;
  }

  bool ReadCount(ScriptOp op, int64_t lowest, int64_t highest, const char* usage,
                 std::string* why) {
    command->op = op;
    // The order matters: the word count is checked before list[1] is read. The count includes the
    // command's own name.
    return WordCount(2, usage, why) &&
           ReadNumber(words.list[1], lowest, highest, &command->count, why);
  }
  bool ReadFrames(std::string* why) {
    return ReadCount(ScriptOp::Frames, 0, MostFrames, "frames N", why);
  }
  // The lowest step is 1 because the runner divides a wait by the step.
  bool ReadStep(std::string* why) { return ReadCount(ScriptOp::Step, 1, MostStep, "step MS", why); }
  // The runner rounds up to whole frames: 100 ms at a step of 16 is (100 + 15) / 16 = 7 frames, or
  // 112 ms.
  bool ReadWait(std::string* why) { return ReadCount(ScriptOp::Wait, 0, MostWait, "wait MS", why); }

  bool ReadPoint(ScriptOp op, int64_t lowX, int64_t highX, int64_t lowY, int64_t highY,
                 const char* usage, std::string* why) {
    command->op = op;
    int64_t x = 0;
    int64_t y = 0;
    if (!WordCount(3, usage, why) || !ReadNumber(words.list[1], lowX, highX, &x, why) ||
        !ReadNumber(words.list[2], lowY, highY, &y, why)) {
      return false;
    }
    // Both callers' ranges fit in 32 bits, so the casts lose nothing.
    command->x = static_cast<int32_t>(x);
    command->y = static_cast<int32_t>(y);
    return true;
  }
  bool ReadMove(std::string* why) {
    return ReadPoint(ScriptOp::Move, 0, ScreenRight, 0, ScreenTop, "move X Y", why);
  }
  bool ReadMouse(std::string* why) {
    return ReadPoint(ScriptOp::Mouse, -MostMouseMove, MostMouseMove, -MostMouseMove, MostMouseMove,
                     "mouse DX DY", why);
  }

  bool ReadButton(ScriptOp op, const char* usage, std::string* why) {
    command->op = op;
    if (!WordCount(2, usage, why)) return false;
    if (words.list[1] == "left" || words.list[1] == "right") {
      command->count = words.list[1] == "left" ? 0 : 1;
      return true;
    }
    *why = "the button is left or right, not '" + std::string(words.list[1]) + "'";
    return false;
  }
  bool ReadPress(std::string* why) { return ReadButton(ScriptOp::Press, "press left|right", why); }
  bool ReadRelease(std::string* why) {
    return ReadButton(ScriptOp::Release, "release left|right", why);
  }
  bool ReadClick(std::string* why) { return ReadButton(ScriptOp::Click, "click left|right", why); }

  // nameWord is where the name begins: 1 after "tap", 2 after "key down" or "key up".
  bool ReadKeyName(ScriptOp op, size_t nameWord, const char* usage, std::string* why) {
    command->op = op;
    std::string name(words.RestFrom(nameWord));
    if (name.empty()) {
      *why = std::string("expected ") + usage;
      return false;
    }
    uint32_t code = VirtualKeyForName(name.c_str());
    if (code == 0) {
      *why = "unknown key name '" + name + "'";
      return false;
    }
    command->count = code;
    return true;
  }
  bool ReadKey(std::string* why) {
    const char* usage = "key down NAME or key up NAME";
    if (words.list.size() >= 2 && words.list[1] == "down") {
      return ReadKeyName(ScriptOp::KeyDown, 2, usage, why);
    }
    if (words.list.size() >= 2 && words.list[1] == "up") {
      return ReadKeyName(ScriptOp::KeyUp, 2, usage, why);
    }
    *why = std::string("expected ") + usage;
    return false;
  }
  bool ReadTap(std::string* why) { return ReadKeyName(ScriptOp::Tap, 1, "tap NAME", why); }

  bool ReadShot(std::string* why) {
    command->op = ScriptOp::Shot;
    std::string file(words.RestFrom(1));
    // Five characters leave at least one before ".png", and testing the size first keeps the
    // subtraction from wrapping. The ending must be in small letters.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
      *why = "expected shot FILE.png";
      return false;
    }
    std::filesystem::path path(file);
    // Resolved now, because the run enters the pack folder after parsing. With base /home/a,
    // "out/../x.png" becomes /home/a/x.png; this works on the text of the path alone and does not
    // consult the disk.
    if (path.is_relative()) path = std::filesystem::path(baseFolder) / path;
    command->text = path.lexically_normal().string();
    return true;
  }

  bool ReadState(std::string* why) {
    command->op = ScriptOp::State;
    return WordCount(1, "state", why);
  }
  bool ReadQuit(std::string* why) {
    command->op = ScriptOp::Quit;
    return WordCount(1, "quit", why);
  }

  bool ReadExpect(std::string* why) {
    command->op = ScriptOp::Expect;
    if (words.list.size() < 3) {
      *why = "expected expect KEY VALUE";
      return false;
    }
    std::string_view key = words.list[1];
    // Checks the part before the first dot, or the whole key without one. The rest of the path is
    // looked up when the command runs, and fails there if the state has nothing at it.
    if (!IsViewerStateKey(key.substr(0, key.find('.')))) {
      *why = "the state has no key '" + std::string(key) + "'";
      return false;
    }
    command->text = key;
    std::string jsonWhy;
    // Parsed here so that a malformed value stops the run before start-up.
    if (!ParseJson(words.RestFrom(2), &command->expected, &jsonWhy)) {
      *why = "the value is not JSON: " + jsonWhy;
      return false;
    }
    return true;
  }

  // References, so both must outlive the reader; ParseScript uses it within one expression.
  const Words& words;
  const std::string& baseFolder;
  ScriptCommand* command;
};

}  // namespace

// Appends to commands; after a failure the list still holds those of the earlier lines.
bool ParseScript(std::string_view text, const std::string& baseFolder,
                 std::vector<ScriptCommand>* commands, ScriptError* error) {
  int lineNumber = 0;
  // Empty text gets one pass, yields no command and succeeds. A final line break does not add
  // another line.
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = WithoutComment(text.substr(0, end));
    // Without the npos case, end + 1 would wrap to 0 and the same text would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Key names are passed on as C strings, which a zero byte would cut short. Comments are
    // already gone, so one there is accepted.
    if (line.find('\0') != std::string_view::npos) {
      *error = {lineNumber, "a zero byte in the line"};
      return false;
    }
    Words words = SplitWords(line);
    // The line was counted above, so blank lines keep later line numbers right.
    if (words.list.empty()) continue;

    ScriptCommand command;
    command.line = lineNumber;
    command.source = words.RestFrom(0);
    std::string why;
    if (!LineReader(words, baseFolder, &command).Read(&why)) {
      *error = {lineNumber, why};
      return false;
    }
    commands->push_back(std::move(command));
  }
  return true;
}

bool ReadScriptText(const std::string& path, std::string* text, std::string* why) {
  if (path == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    if (std::cin.bad()) {
      *why = "cannot read standard input";
      return false;
    }
    *text = all.str();
    return true;
  }
  // A directory can open as a file on some systems and fail only when read, so it is refused
  // first. A failed query counts as no directory, leaving the open below to report the reason.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    *why = std::strerror(EISDIR);
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    *why = std::strerror(errno);
    return false;
  }
  return true;
}
