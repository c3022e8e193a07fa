/*
 * Callers queue messages and build up mouse state, which NextMessage hands out first in, first out
 * and ReadMouseDevice delivers as one sum per successful read.
 */
#include "platform/scripted_input.h"

ScriptedInput::ScriptedInput(uint32_t startTick, uint32_t frameStep)
    : now(startTick), step(frameStep) {}

void ScriptedInput::PostKeyDown(uint32_t virtualKey, bool repeat) {
  WindowMessage message;
  message.kind = MessageKind::KeyDown;
  message.virtualKey = virtualKey;
  message.repeat = repeat;
  Post(message);
}

void ScriptedInput::PostKeyUp(uint32_t virtualKey) {
  WindowMessage message;
  message.kind = MessageKind::KeyUp;
  message.virtualKey = virtualKey;
  Post(message);
}

void ScriptedInput::PostClose() {
  WindowMessage message;
  message.kind = MessageKind::Close;
  Post(message);
}

void ScriptedInput::MoveMouse(int32_t dx, int32_t dy) {
  device.dx += dx;
  device.dy += dy;
}

void ScriptedInput::SetButton(int index, bool pressed) {
  if (pressed) {
    buttons.Press(index);
  } else {
    buttons.Release(index);
  }
}

void ScriptedInput::TapButton(int index) {
  buttons.Press(index);
  buttons.Release(index);
}

bool ScriptedInput::AcquireMouse() {
  // A refused acquire also drops an earlier one.
  mouseAcquired = mouseAvailable;
  return mouseAcquired;
}

bool ScriptedInput::ReadMouseDevice(MouseData& state) {
  // A failed read leaves the pending motion in place for the next successful one.
  if (!mouseAcquired || readsFail) return false;
  state = device;
  // Must follow the copy, which overwrites the button bytes too.
  buttons.Read(state.Buttons);
  // Moves of 3 and 4 read as 7, then as 0.
  device.dx = 0;
  device.dy = 0;
  device.dz = 0;
  return true;
}

void ScriptedInput::FramePresented() {
  now += step;  // wraps around like the real tick count
  ++frames;
}

bool ScriptedInput::NextMessage(WindowMessage& message) {
  if (queue.empty()) return false;
  message = queue.front();
  queue.pop_front();
  return true;
}
