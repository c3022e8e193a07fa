// The message loop and the frame, driven by the scripted input source on a real OpenGL
// context: every waiting message is handled before a frame runs, a quit request ends the
// loop without a further frame, and a frame reads the clock and the mouse and runs the
// current screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell.h"
#include "platform/keymap.h"
#include "platform/scripted_input.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/support/gl_context.h"

namespace {

constexpr uint32_t StartTick = 0xFFFFFFF0u;  // the clock wraps during these tests
constexpr uint32_t FrameStep = 16;

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL();
    UseInputSource(&input);
    InputState = InputRecord{};
    ScreenId = ScreenId::MainMenu;
    ASSERT_TRUE(InitMouse());
  }
  void TearDown() override {
    ReleaseMouse();
    UseInputSource(nullptr);
  }

  ScriptedInput input{StartTick, FrameStep};
};

TEST_F(LoopTest, FramesReadTheClockAndTheMouse) {
  input.MoveMouse(10, 20);
  input.SetButton(0, true);
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(InputState.FrameTime, StartTick);
  EXPECT_EQ(InputState.CursorX, 410);
  EXPECT_EQ(InputState.CursorY, 280);
  EXPECT_EQ(InputState.MouseState.Buttons[0], ButtonPressed);

  EXPECT_EQ(RunFrames(2), 2);
  EXPECT_EQ(InputState.FrameTime, StartTick + 2 * FrameStep);  // wrapped to 0x10
  EXPECT_EQ(input.FramesPresented(), 3u);
}

TEST_F(LoopTest, CloseRequestEndsTheLoopWithoutAFurtherFrame) {
  EXPECT_EQ(RunFrames(2), 2);
  input.PostKeyDown('A');
  input.PostClose();
  input.PostKeyDown('B');  // already waiting when the quit request is posted
  EXPECT_EQ(RunFrames(5), 0);
  EXPECT_EQ(input.FramesPresented(), 2u);
  EXPECT_EQ(InputState.Keys['A'], 1);
  EXPECT_EQ(InputState.Keys['B'], 1);
  EXPECT_EQ(input.WaitingMessages(), 0u);
  EXPECT_FALSE(input.QuitPosted());  // the quit message has been taken
}

TEST_F(LoopTest, MessageLoopReturnsOnQuitAndAltF4) {
  WindowMessage altF4;
  altF4.kind = MessageKind::SysKeyDown;
  altF4.virtualKey = VkF4;
  altF4.altDown = true;
  input.Post(altF4);
  MessageLoop();
  EXPECT_EQ(input.FramesPresented(), 0u);
}

// A source that posts the quit request from inside a frame, when the frame reads the clock,
// as the quit dialog's "yes" does from inside its frame operation.
class QuitInFrameInput : public ScriptedInput {
 public:
  uint32_t TickCount() override {
    PostQuit();
    return ScriptedInput::TickCount();
  }
};

TEST_F(LoopTest, QuitPostedInAFrameLetsThatFrameFinish) {
  QuitInFrameInput quitting;
  UseInputSource(&quitting);
  ASSERT_TRUE(InitMouse());
  quitting.MoveMouse(5, 0);
  MessageLoop();
  EXPECT_EQ(quitting.FramesPresented(), 1u);  // the frame went on to its end
  EXPECT_EQ(InputState.CursorX, 405);         // reading the mouse included
  ReleaseMouse();
  UseInputSource(&input);
}

// A source on which a new message arrives every time one is taken, for a while.
class BusyInput : public ScriptedInput {
 public:
  BusyInput(int arrivals) : remaining(arrivals) {}
  std::vector<uint32_t> framesSeen;  // frames presented when each message was taken

 protected:
  bool NextMessage(WindowMessage& message) override {
    if (!ScriptedInput::NextMessage(message)) return false;
    framesSeen.push_back(FramesPresented());
    if (remaining > 0) {
      --remaining;
      PostKeyDown('K');
    }
    return true;
  }

 private:
  int remaining;
};

TEST_F(LoopTest, MessagesThatKeepArrivingHoldFramesBack) {
  BusyInput busy(50);
  UseInputSource(&busy);
  busy.PostKeyDown('K');
  EXPECT_EQ(RunFrames(1), 1);
  ASSERT_EQ(busy.framesSeen.size(), 51u);
  for (uint32_t frames : busy.framesSeen) EXPECT_EQ(frames, 0u);
  EXPECT_EQ(busy.FramesPresented(), 1u);
  UseInputSource(&input);
}

TEST(ScreenDispatch, EachScreenNumberHasItsFrameOperation) {
  EXPECT_EQ(FrameOperationFor(ScreenId::MainMenu), &MainFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::Info), &InfoFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::About), &AboutFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::Help), &HelpFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::Music), &MusicFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::Pictures), &PicturesFrame);
  EXPECT_EQ(FrameOperationFor(ScreenId::Quit), &QuitFrame);
  for (int32_t outside : {-1, 7, 8, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(FrameOperationFor(outside), nullptr) << outside;
  }
}

TEST_F(LoopTest, ScreenNumberOutsideTheRangeLeavesTheScreenCleared) {
  for (int32_t outside : {-1, 7}) {
    ScreenId = outside;
    EXPECT_EQ(RunFrames(1), 1);
    auto pixel = ReadPixel(100, 500);
    EXPECT_EQ(pixel[0], 24);
    EXPECT_EQ(pixel[1], 35);
    EXPECT_EQ(pixel[2], 41);
  }
}

}  // namespace
