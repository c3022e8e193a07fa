#include "platform/input_source.h"

#include "platform/sdl_input.h"

namespace {
InputSource* Current = nullptr;
}  // namespace

bool InputSource::PeekMessage(WindowMessage& message) {
  if (NextMessage(message)) return true;
  if (!quitPosted) return false;
  quitPosted = false;
  message = WindowMessage{};
  message.kind = MessageKind::Quit;
  return true;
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
    buttons[i] = down[i] || pressedSinceRead[i] ? ButtonPressed : 0;
    pressedSinceRead[i] = false;
  }
}

void ButtonLatch::Forget() {
  for (bool& pressed : pressedSinceRead) pressed = false;
}

InputSource& Input() {
  if (Current == nullptr) Current = &SdlInput();
  return *Current;
}

void UseInputSource(InputSource* source) {
  Current = source;
}
