// The real input source on the test display: key presses, pointer motion and buttons that
// the X server delivers (sent through its XTEST extension by xdotool) arrive as window
// messages and mouse device reads.
#include "platform/sdl_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl_window.h"
#include "platform/keymap.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"

namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL();
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    // The pointer over the window, so that the keyboard follows it there.
    ASSERT_EQ(RunCommand("xdotool mousemove 400 300 2>&1"), 0);
    Drain();
  }

  // The messages that arrive until done says the expected ones are there (or, should the
  // display never deliver them, a generous while has passed and the checks fail).
  template <typename Done>
  std::vector<WindowMessage> DrainUntil(Done done) {
    std::vector<WindowMessage> messages;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      WindowMessage message;
      while (SdlInput().PeekMessage(message)) messages.push_back(message);
      if (done(messages) || std::chrono::steady_clock::now() > deadline) return messages;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::vector<WindowMessage> Drain() {
    return DrainUntil([](const std::vector<WindowMessage>&) { return true; });
  }

  // Reads the mouse device until its left, right and middle buttons show the given bytes,
  // summing the motion.
  MouseData ReadUntilButtons(uint8_t left, uint8_t right, uint8_t middle = 0) {
    MouseData total{};
    DrainUntil([&](const std::vector<WindowMessage>&) {
      MouseData state{};
      if (!SdlInput().ReadMouseDevice(state)) return true;
      total.dx += state.dx;
      total.dy += state.dy;
      std::copy(std::begin(state.Buttons), std::end(state.Buttons), total.Buttons);
      return state.Buttons[0] == left && state.Buttons[1] == right && state.Buttons[2] == middle;
    });
    return total;
  }

  static bool Has(const std::vector<WindowMessage>& messages, MessageKind kind, uint32_t key = 0) {
    for (const WindowMessage& m : messages) {
      if (m.kind == kind && (key == 0 || m.virtualKey == key)) return true;
    }
    return false;
  }
};

TEST_F(SdlInputTest, KeysArriveAsVirtualKeyMessages) {
  struct Case {
    const char* xKey;
    uint32_t virtualKey;
  };
  const Case cases[] = {
      {"Escape", 0x1B}, {"Left", 0x25},        {"Up", 0x26},     {"Right", 0x27}, {"Down", 0x28},
      {"KP_Add", 0x6B}, {"KP_Subtract", 0x6D}, {"Return", 0x0D}, {"space", 0x20}, {"a", 'A'},
      {"7", '7'},       {"F1", 0x70},          {"F12", 0x7B}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xKey);
    ASSERT_EQ(RunCommand(std::string("xdotool keydown ") + c.xKey + " keyup " + c.xKey), 0);
    std::vector<WindowMessage> messages = DrainUntil([](const auto& taken) {
      return Has(taken, MessageKind::KeyUp) || Has(taken, MessageKind::SysKeyUp);
    });
    EXPECT_TRUE(Has(messages, MessageKind::KeyDown, c.virtualKey));
    EXPECT_TRUE(Has(messages, MessageKind::KeyUp, c.virtualKey));
  }
}

TEST_F(SdlInputTest, AltF4IsASystemKeyAndF10Too) {
  ASSERT_EQ(RunCommand("xdotool key alt+F4 key F10"), 0);
  std::vector<WindowMessage> messages =
      DrainUntil([](const auto& taken) { return Has(taken, MessageKind::SysKeyUp, VkF10); });
  EXPECT_TRUE(Has(messages, MessageKind::SysKeyDown, VkF4));
  EXPECT_TRUE(Has(messages, MessageKind::SysKeyDown, VkF10));
  EXPECT_FALSE(Has(messages, MessageKind::KeyDown, VkF4));
  EXPECT_FALSE(Has(messages, MessageKind::KeyDown, VkF10));
  for (const WindowMessage& m : messages) {
    if (m.kind == MessageKind::SysKeyDown && m.virtualKey == VkF4) {
      EXPECT_TRUE(m.altDown);
    }
  }
}

// An interrupt (Ctrl+C in the terminal) or a termination request asks the program to
// close, so that it ends through shut-down and puts the display mode back.
TEST_F(SdlInputTest, InterruptAndTerminationArriveAsClose) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(Has(DrainUntil([](const auto& taken) { return Has(taken, MessageKind::Close); }),
                    MessageKind::Close));
  }
}

TEST_F(SdlInputTest, PointerMotionAndButtonsReachTheMouseDevice) {
  ASSERT_TRUE(SdlInput().AcquireMouse());
  // The motion of SetUp arrives first: a middle click marks where it ends.
  ASSERT_EQ(RunCommand("xdotool mousedown 2"), 0);
  ReadUntilButtons(0, 0, ButtonPressed);
  ASSERT_EQ(RunCommand("xdotool mouseup 2"), 0);
  ReadUntilButtons(0, 0, 0);

  ASSERT_EQ(RunCommand("xdotool mousemove_relative -- 30 -20 mousedown 1"), 0);
  MouseData state = ReadUntilButtons(ButtonPressed, 0);
  EXPECT_EQ(state.dx, 30);
  EXPECT_EQ(state.dy, -20);  // upwards on the screen is negative, as on the device
  EXPECT_EQ(state.Buttons[0], ButtonPressed);
  EXPECT_EQ(state.Buttons[1], 0);

  ASSERT_EQ(RunCommand("xdotool mouseup 1 mousedown 3"), 0);
  state = ReadUntilButtons(0, ButtonPressed);
  EXPECT_EQ(state.dx, 0);
  EXPECT_EQ(state.dy, 0);
  EXPECT_EQ(state.Buttons[0], 0);
  EXPECT_EQ(state.Buttons[1], ButtonPressed);
  RunCommand("xdotool mouseup 3");
  ReadUntilButtons(0, 0);
  SdlInput().ReleaseMouseDevice();
  EXPECT_FALSE(SdlInput().ReadMouseDevice(state));
}

// A press and its release that both arrive before one read (xdotool's click sends them back
// to back) read as pressed once; the release shows in the read after.
TEST_F(SdlInputTest, AClickBetweenTwoReadsReadsAsPressedOnce) {
  ASSERT_TRUE(SdlInput().AcquireMouse());
  for (const char* button : {"1", "3"}) {
    SCOPED_TRACE(button);
    ASSERT_EQ(RunCommand(std::string("xdotool click ") + button), 0);
    // Both events are on their way once xdotool has returned; after a while both are taken
    // in one go, as the message loop takes them before a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Drain();
    MouseData state{};
    ASSERT_TRUE(SdlInput().ReadMouseDevice(state));
    int index = button[0] == '1' ? 0 : 1;
    EXPECT_EQ(state.Buttons[index], ButtonPressed);
    ASSERT_TRUE(SdlInput().ReadMouseDevice(state));
    EXPECT_EQ(state.Buttons[index], 0);
  }
  SdlInput().ReleaseMouseDevice();
}

}  // namespace
