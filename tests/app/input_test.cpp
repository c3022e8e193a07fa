// The input record: the key table filled by the window procedure, the cursor moved by the
// mouse device, and the gated step that debounces every action.
#include "state/input.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "app/shell.h"
#include "audio/playlist.h"
#include "platform/keymap.h"
#include "platform/scripted_input.h"
#include "screens/screens.h"
#include "state/globals.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseInputSource(&input);
    InputState = InputRecord{};
    EndFrameKeys();  // no tap latched by an earlier test
  }
  void TearDown() override { UseInputSource(nullptr); }

  WindowMessage Message(MessageKind kind, uint32_t key = 0, bool alt = false) {
    WindowMessage message;
    message.kind = kind;
    message.virtualKey = key;
    message.altDown = alt;
    return message;
  }

  ScriptedInput input;
};

TEST_F(InputTest, KeyTableFollowsKeyDownUpAndRepeat) {
  WindowProc(Message(MessageKind::KeyDown, VkEscape));
  EXPECT_EQ(InputState.Keys[VkEscape], 1);
  EndFrameKeys();  // a frame has read the key down
  WindowProc(Message(MessageKind::KeyUp, VkEscape));
  EXPECT_EQ(InputState.Keys[VkEscape], 0);

  // A repeat while the key is held sets the flag again.
  WindowProc(Message(MessageKind::KeyDown, VkAdd));
  InputState.Keys[VkAdd] = 0;
  WindowMessage repeat = Message(MessageKind::KeyDown, VkAdd);
  repeat.repeat = true;
  WindowProc(repeat);
  EXPECT_EQ(InputState.Keys[VkAdd], 1);

  // The table is indexed by the code's low byte.
  WindowProc(Message(MessageKind::KeyDown, 0x100 | 'A'));
  EXPECT_EQ(InputState.Keys['A'], 1);
}

// A key that goes down and up before any frame reads the table (a tap shorter than a frame)
// reads as down for the next frame and as up after it, as a quick click does.
TEST_F(InputTest, AKeyTapShorterThanAFrameIsSeenByOneFrame) {
  struct Step {
    const char* what;
    MessageKind kind;  // Other: a frame ends
    bool repeat;
    uint8_t after;  // the key's flag after the step
  };
  const MessageKind Down = MessageKind::KeyDown, Up = MessageKind::KeyUp,
                    Frame = MessageKind::Other;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"tap", {{"down", Down, false, 1}, {"up", Up, false, 1}, {"frame", Frame, false, 0}}},
      {"held over a frame",
       {{"down", Down, false, 1}, {"frame", Frame, false, 1}, {"up", Up, false, 0}}},
      {"two taps",
       {{"down", Down, false, 1},
        {"up", Up, false, 1},
        {"down", Down, false, 1},
        {"up", Up, false, 1},
        {"frame", Frame, false, 0},
        {"frame", Frame, false, 0}}},
      {"tap, then down again",
       {{"down", Down, false, 1},
        {"up", Up, false, 1},
        {"down", Down, false, 1},
        {"frame", Frame, false, 1},
        {"frame", Frame, false, 1},
        {"up", Up, false, 0}}},
      {"held, a repeat, released",
       {{"down", Down, false, 1},
        {"frame", Frame, false, 1},
        {"repeat", Down, true, 1},
        {"up", Up, false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Step& step : c.steps) {
      if (step.kind == Frame) {
        EndFrameKeys();
      } else {
        WindowMessage message = Message(step.kind, VkEscape);
        message.repeat = step.repeat;
        WindowProc(message);
      }
      EXPECT_EQ(InputState.Keys[VkEscape], step.after) << step.what;
    }
    EndFrameKeys();
  }
}

TEST_F(InputTest, SystemKeysLeaveTheTableAndAltF4Closes) {
  WindowProc(Message(MessageKind::SysKeyDown, VkF10));
  WindowProc(Message(MessageKind::SysKeyDown, 'X', true));
  WindowProc(Message(MessageKind::SysKeyDown, VkF4));  // F4 without Alt does not close
  EXPECT_EQ(InputState.Keys[VkF10], 0);
  EXPECT_EQ(InputState.Keys['X'], 0);
  EXPECT_FALSE(input.QuitPosted());

  WindowProc(Message(MessageKind::Paint));
  EXPECT_FALSE(input.QuitPosted());

  WindowProc(Message(MessageKind::SysKeyDown, VkF4, true));
  EXPECT_EQ(InputState.Keys[VkF4], 0);
  EXPECT_TRUE(input.QuitPosted());
}

TEST_F(InputTest, CloseRequestPostsQuit) {
  WindowProc(Message(MessageKind::Close));
  EXPECT_TRUE(input.QuitPosted());
}

TEST_F(InputTest, MouseSetUpCentresTheCursorOrLeavesIt) {
  EXPECT_TRUE(InitMouse());
  EXPECT_EQ(InputState.CursorX, 400);
  EXPECT_EQ(InputState.CursorY, 300);
  EXPECT_TRUE(ReleaseMouse());

  // Without a device the cursor stays at (0, 0) and every read fails without a change.
  ScriptedInput missing;
  missing.SetMouseAvailable(false);
  UseInputSource(&missing);
  InputState = InputRecord{};
  EXPECT_FALSE(InitMouse());
  missing.MoveMouse(10, -10);
  EXPECT_FALSE(ReadMouse());
  EXPECT_EQ(InputState.CursorX, 0);
  EXPECT_EQ(InputState.CursorY, 0);
  EXPECT_TRUE(ReleaseMouse());
}

// A move that would carry the cursor past an edge is dropped for that axis, not clamped; the
// edges themselves are allowed. dy counts downwards, the cursor upwards.
TEST_F(InputTest, ReadMouseDropsMovesPastAnEdge) {
  struct Case {
    int32_t x, y, dx, dy;
    int32_t wantX, wantY, keptDx, keptDy;
  };
  const Case cases[] = {
      {795, 300, 6, 0, 795, 300, 0, 0},
      {795, 300, 5, 0, 800, 300, 5, 0},
      {400, 3, 0, 4, 400, 3, 0, 0},
      {400, 3, 0, 3, 400, 0, 0, 3},
      {0, 0, -1, -1, 0, 1, 0, -1},
      {5, 597, -5, -3, 0, 600, -5, -3},
      {400, 300, 401, -301, 400, 300, 0, 0},
      {400, 300, -400, 300, 0, 0, -400, 300},
      {400, 300, INT32_MAX, INT32_MIN, 400, 300, 0, 0},
      {400, 300, INT32_MIN, INT32_MAX, 400, 300, 0, 0},
  };
  ASSERT_TRUE(InitMouse());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "at (" << c.x << ", " << c.y << ") move (" << c.dx << ", " << c.dy << ")");
    InputState.CursorX = c.x;
    InputState.CursorY = c.y;
    input.MoveMouse(c.dx, c.dy);
    ASSERT_TRUE(ReadMouse());
    EXPECT_EQ(InputState.CursorX, c.wantX);
    EXPECT_EQ(InputState.CursorY, c.wantY);
    EXPECT_EQ(InputState.MouseState.dx, c.keptDx);
    EXPECT_EQ(InputState.MouseState.dy, c.keptDy);
  }
}

TEST_F(InputTest, ReadMouseDeliversButtonsAndWheelAndAddsUpMotion) {
  ASSERT_TRUE(InitMouse());
  input.MoveMouse(3, 4);
  input.MoveMouse(2, -1);
  input.TurnWheel(120);
  input.SetButton(0, true);
  input.SetButton(1, true);
  ASSERT_TRUE(ReadMouse());
  EXPECT_EQ(InputState.CursorX, 405);
  EXPECT_EQ(InputState.CursorY, 297);
  EXPECT_EQ(InputState.MouseState.dz, 120);
  EXPECT_EQ(InputState.MouseState.Buttons[0], ButtonPressed);
  EXPECT_EQ(InputState.MouseState.Buttons[1], ButtonPressed);

  // Motion is relative: the next read starts from nothing; buttons hold their state.
  input.SetButton(1, false);
  ASSERT_TRUE(ReadMouse());
  EXPECT_EQ(InputState.MouseState.dx, 0);
  EXPECT_EQ(InputState.MouseState.dy, 0);
  EXPECT_EQ(InputState.MouseState.dz, 0);
  EXPECT_EQ(InputState.MouseState.Buttons[0], ButtonPressed);
  EXPECT_EQ(InputState.MouseState.Buttons[1], 0);
}

TEST_F(InputTest, FailedReadChangesNothing) {
  ASSERT_TRUE(InitMouse());
  input.MoveMouse(7, 9);
  input.SetButton(0, true);
  ASSERT_TRUE(ReadMouse());
  InputRecord before = InputState;

  input.SetMouseReadsFail(true);
  input.MoveMouse(-50, 50);
  input.SetButton(0, false);
  EXPECT_FALSE(ReadMouse());
  EXPECT_EQ(std::memcmp(&before, &InputState, sizeof InputState), 0);
}

TEST(GatedStep, ComparesTheUnsignedDifferenceAcrossTheWrap) {
  struct Case {
    uint32_t frameTime, lastActionTime, threshold;
    bool passes;
  };
  const Case cases[] = {
      {1000, 800, 200, false},        // exactly the threshold is not enough
      {1001, 800, 200, true},         //
      {100, 0xFFFFFF9Bu, 200, true},  // 201 ms across the wrap
      {98, 0xFFFFFF9Cu, 200, false},  // 198 ms across the wrap
      {0, 0xFFFFFFFFu, 0, true},      // 1 ms across the wrap, no threshold
      {5000000, 2, 400, true},        // the first action after start-up
      {1000, 1000, 0, false},         // the same frame again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.frameTime << " - " << c.lastActionTime << " > " << c.threshold);
    InputState.FrameTime = c.frameTime;
    InputState.LastActionTime = c.lastActionTime;
    EXPECT_EQ(GatedStep(c.threshold), c.passes);
    EXPECT_EQ(InputState.LastActionTime, c.passes ? c.frameTime : c.lastActionTime);
  }
}

TEST(GatedStep, OneStampHoldsBackEveryOtherAction) {
  InputState.FrameTime = 10000;
  InputState.LastActionTime = 2;
  EXPECT_TRUE(GatedStep(200));   // a click is accepted
  InputState.FrameTime = 10300;  // 300 ms later
  EXPECT_FALSE(GatedStep(400));  // Esc still waits
  EXPECT_TRUE(GatedStep(200));   // another click does not
  EXPECT_EQ(InputState.LastActionTime, 10300u);
}

TEST(InitialState, StartUpClearsTheKeysAndStampsTwo) {
  std::memset(InputState.Keys, 1, sizeof InputState.Keys);  // keys held while loading
  InputState.LastActionTime = 123456;
  ScreenId = ScreenId::Quit;
  QuitReturnScreen = ScreenId::Music;
  QuitBackdrop = &MusicPage;
  CurrentModule = 5;
  ResetInitialState();
  for (int code = 0; code < 256; ++code) ASSERT_EQ(InputState.Keys[code], 0) << code;
  EXPECT_EQ(InputState.LastActionTime, 2u);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(QuitReturnScreen, ScreenId::MainMenu);
  EXPECT_EQ(QuitBackdrop, &MainPage);
  EXPECT_EQ(CurrentModule, 0);
}

}  // namespace
