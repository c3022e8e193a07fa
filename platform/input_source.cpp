/*
 * Puts the quit request behind whatever queue NextMessage supplies, and latches button presses so
 * that a click shorter than a frame survives until Read.
 */
#include "platform/input_source.h"

#include <chrono>
#include <thread>

bool InputSource::PeekMessage(WindowMessage& message) {
  if (NextMessage(message)) return true;
  if (!quitPosted) return false;
  quitPosted = false;
  message = WindowMessage{};
  message.kind = MessageKind::Quit;
  return true;
}

void InputSource::WaitForMessage(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ButtonLatch::Press(int index) {
  if (index < 0 || index > 3) return;
  down[index] = true;
  pressedSinceRead[index] = true;
}

void ButtonLatch::Release(int index) {
  if (index < 0 || index > 3) return;
  down[index] = false;
}

void ButtonLatch::Read(uint8_t buttons[4]) {
  for (int i = 0; i < 4; ++i) {
    // Press and Release both before this read leave down false but pressedSinceRead true: this
    // read gives 0x80, the next gives 0.
    buttons[i] = down[i] || pressedSinceRead[i] ? ButtonPressed : 0;
    pressedSinceRead[i] = false;
  }
}

void ButtonLatch::Forget() {
  for (bool& pressed : pressedSinceRead) pressed = false;
}
