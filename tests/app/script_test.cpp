// Reading scripts: every command's form, comments and blank lines, and the line and reason
// of the first line that is not understood.
#include "app/script.h"

#include <gtest/gtest.h>

#include "platform/keymap.h"

namespace {

// Parses a script that must be good, with /start as the folder for relative file names. A refusal
// is recorded with its line and reason but does not stop the test, so callers check the number of
// commands before they index into the result.
std::vector<ScriptCommand> Parse(const std::string& text) {
  std::vector<ScriptCommand> commands;
  ScriptError error;
  EXPECT_TRUE(ParseScript(text, "/start", &commands, &error))
      << "line " << error.line << ": " << error.reason;
  return commands;
}

TEST(ScriptTest, ReadsEveryCommand) {
  std::vector<ScriptCommand> commands = Parse(
      "# a tour\n"
      "\n"
      "frames 10\n"
      "  step 20   # slower frames\n"
      "wait 1000\n"
      "move 800 0\n"
      "mouse -5 7\n"
      "press left\n"
      "release right\n"
      "click right\n"
      "key down Escape\n"
      "key up Keypad +\n"
      "tap left alt\n"
      "shot out/main menu.png\n"
      "shot /tmp/a.png\n"
      "state\n"
      "expect scroll.about {\"x\": [1, null]}  # a comment\n"
      "quit");
  // This has to stop the test on a mismatch: the loop below runs over the commands and indexes the
  // 16 expected rows, and later lines read up to commands[14].
  ASSERT_EQ(commands.size(), 16u);
  struct Expected {
    ScriptOp op;
    int line;
    // What the count means depends on the command: the number given to frames, step and wait, the
    // button for press, release and click (0 left, 1 right), the key code for key and tap, and 0
    // for the rest.
    int64_t count;
  };
  const Expected expected[] = {
      {ScriptOp::Frames, 3, 10},    {ScriptOp::Step, 4, 20},    {ScriptOp::Wait, 5, 1000},
      {ScriptOp::Move, 6, 0},       {ScriptOp::Mouse, 7, 0},    {ScriptOp::Press, 8, 0},
      {ScriptOp::Release, 9, 1},    {ScriptOp::Click, 10, 1},   {ScriptOp::KeyDown, 11, VkEscape},
      {ScriptOp::KeyUp, 12, VkAdd}, {ScriptOp::Tap, 13, VkAlt}, {ScriptOp::Shot, 14, 0},
      {ScriptOp::Shot, 15, 0},      {ScriptOp::State, 16, 0},   {ScriptOp::Expect, 17, 0},
      {ScriptOp::Quit, 18, 0},
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].op, expected[i].op) << i;
    EXPECT_EQ(commands[i].line, expected[i].line) << i;
    EXPECT_EQ(commands[i].count, expected[i].count) << i;
  }
  // The source is the command alone, without its indentation and trailing comment.
  EXPECT_EQ(commands[1].source, "step 20");
  EXPECT_EQ(commands[3].x, 800);
  EXPECT_EQ(commands[3].y, 0);
  EXPECT_EQ(commands[4].x, -5);
  EXPECT_EQ(commands[4].y, 7);
  // A relative file name is joined to the start folder and may hold spaces; an absolute one, as in
  // the next line, stays as written.
  EXPECT_EQ(commands[11].text, "/start/out/main menu.png");
  EXPECT_EQ(commands[12].text, "/tmp/a.png");
  EXPECT_EQ(commands[14].text, "scroll.about");
  EXPECT_EQ(commands[14].expected.dump(), "{\"x\":[1,null]}");
}

// A name may hold a space, so "tap Keypad +" must take the rest of the line as one name.
TEST(ScriptTest, KeyNamesAreSdlsWithTheirCodes) {
  struct Case {
    const char* name;
    uint32_t code;
  };
  for (const Case& c : {Case{"Escape", VkEscape}, Case{"Up", VkUp}, Case{"Down", VkDown},
                        Case{"Left", VkLeft}, Case{"Right", VkRight}, Case{"Keypad +", VkAdd},
                        Case{"Keypad -", VkSubtract}, Case{"Return", 0x0D}, Case{"F10", VkF10},
                        Case{"F4", VkF4}, Case{"A", 'A'}, Case{"Keypad 8", 0x68}}) {
    std::vector<ScriptCommand> commands = Parse(std::string("tap ") + c.name);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].count, c.code) << c.name;
  }
}

TEST(ScriptTest, TheFirstLineNotUnderstoodIsNamed) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  // Each text fails at one place. The first and last rows show that the line number is that of the
  // failing line: good commands, blank lines and comments before it are passed over but counted.
  // The range rows go just past a limit, such as 801 for x, where the limit 800 itself is accepted
  // in the test of every command.
  const Case cases[] = {
      {"frames 1\njump 3", 2, "unknown command 'jump'"},
      {"frames", 1, "expected frames N"},
      {"frames 1 2", 1, "expected frames N"},
      {"frames x", 1, "'x' is not a whole number"},
      {"frames -1", 1, "-1 is outside 0 to 1000000"},
      {"frames 1.5", 1, "'1.5' is not a whole number"},
      {"step 0", 1, "0 is outside 1 to 60000"},
      {"wait", 1, "expected wait MS"},
      {"move 801 0", 1, "801 is outside 0 to 800"},
      {"move 0 -1", 1, "-1 is outside 0 to 600"},
      {"move 1", 1, "expected move X Y"},
      {"mouse 1 x", 1, "'x' is not a whole number"},
      {"click middle", 1, "the button is left or right, not 'middle'"},
      {"press", 1, "expected press left|right"},
      {"key Escape", 1, "expected key down NAME or key up NAME"},
      {"key down", 1, "expected key down NAME or key up NAME"},
      {"tap Nokey", 1, "unknown key name 'Nokey'"},
      {"tap", 1, "expected tap NAME"},
      {"shot a.jpg", 1, "expected shot FILE.png"},
      {"shot", 1, "expected shot FILE.png"},
      {"state now", 1, "expected state"},
      {"quit 0", 1, "expected quit"},
      {"expect screen", 1, "expected expect KEY VALUE"},
      {"expect colour 1", 1, "the state has no key 'colour'"},
      {"expect screen five", 1, "the value is not JSON: unexpected 'f'"},
      {"\n\n# fine\nexpect picture [1,", 4, "the value is not JSON: a value is missing"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, "/", &commands, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.reason, c.reason) << c.text;
  }
}

TEST(ScriptTest, ZeroBytesAreRefused) {
  std::vector<ScriptCommand> commands;
  ScriptError error;
  // The length is given because a string built from the bare literal would end at its first zero
  // byte, leaving "frames 1", which is a good line.
  EXPECT_FALSE(ParseScript(std::string("state\nframes 1\0\n", 17), "/", &commands, &error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.reason, "a zero byte in the line");
}

TEST(ScriptTest, AnEmptyScriptHasNoCommands) {
  EXPECT_TRUE(Parse("").empty());
  // Parse itself expects success, so this also shows that a script without commands is not an
  // error.
  EXPECT_TRUE(Parse("\n  \n# only comments\n").empty());
}

}  // namespace
