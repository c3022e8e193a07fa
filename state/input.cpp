#include "state/input.h"

#include "contract/layout.h"
#include "platform/keymap.h"

InputRecord InputState{};

namespace {

// Keys latched as the buttons are: a key that went down and up again before any frame saw it
// (a tap shorter than a frame) stays down in the table until the end of the next frame, so
// that frame reads it once. WentDownUnseen marks a key-down no frame has read yet;
// ReleaseLatched marks a key whose key-up waits for the frame's end.
uint8_t WentDownUnseen[256];
uint8_t ReleaseLatched[256];

}  // namespace

void WindowProc(const WindowMessage& message) {
  switch (message.kind) {
    case MessageKind::Paint:
      break;  // nothing to draw: every frame draws the whole screen
    case MessageKind::Close:
      Input().PostQuit();
      break;
    case MessageKind::KeyDown:  // a repeat sets the flag again
      InputState.Keys[message.virtualKey & 0xFF] = 1;
      if (!message.repeat) WentDownUnseen[message.virtualKey & 0xFF] = 1;
      ReleaseLatched[message.virtualKey & 0xFF] = 0;
      break;
    case MessageKind::KeyUp:
      if (WentDownUnseen[message.virtualKey & 0xFF] != 0) {
        ReleaseLatched[message.virtualKey & 0xFF] = 1;
      } else {
        InputState.Keys[message.virtualKey & 0xFF] = 0;
      }
      break;
    default:
      break;  // system keys (with Alt, and F10) leave the key table alone
  }
  DefaultWindowProc(message);
}

void EndFrameKeys() {
  for (int code = 0; code < 256; ++code) {
    if (ReleaseLatched[code] != 0) InputState.Keys[code] = 0;
    ReleaseLatched[code] = 0;
    WentDownUnseen[code] = 0;
  }
}

void DefaultWindowProc(const WindowMessage& message) {
  if (message.kind == MessageKind::SysKeyDown && message.virtualKey == VkF4 && message.altDown) {
    WindowMessage close;
    close.kind = MessageKind::Close;
    WindowProc(close);
  }
}

bool InitMouse() {
  if (!Input().AcquireMouse()) return false;
  InputState.CursorX = ScreenWidth / 2;
  InputState.CursorY = ScreenHeight / 2;
  return true;
}

bool ReadMouse() {
  MouseData state;
  if (!Input().ReadMouseDevice(state)) return false;
  // Sums in 64 bits: the device's counts are the device's, and no count may overflow here.
  int64_t x = int64_t{InputState.CursorX} + state.dx;
  if (x < 0 || x > ScreenWidth) state.dx = 0;
  // The device counts downwards, the cursor upwards.
  int64_t y = int64_t{InputState.CursorY} - state.dy;
  if (y < 0 || y > ScreenHeight) state.dy = 0;
  InputState.MouseState = state;
  InputState.CursorX += state.dx;
  InputState.CursorY -= state.dy;
  return true;
}

bool ReleaseMouse() {
  Input().ReleaseMouseDevice();
  return true;
}

bool GatedStep(uint32_t threshold) {
  uint32_t elapsed = InputState.FrameTime - InputState.LastActionTime;
  if (elapsed <= threshold) return false;
  InputState.LastActionTime = InputState.FrameTime;
  return true;
}
