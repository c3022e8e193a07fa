#include "platform/input_source.h"

#include <chrono>
#include <thread>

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

void InputSource::WaitForMessage(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

InputSource& Input() {
  if (Current == nullptr) Current = &SdlInput();
  return *Current;
}

void UseInputSource(InputSource* source) {
  Current = source;
}
