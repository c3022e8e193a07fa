// Input: the keyboard and the mouse gathered into one record that every screen reads in its
// frame, with the frame clock and the stamp of the last accepted action.
#pragma once

#include <cstdint>

#include "platform/input_source.h"

struct InputRecord {
  int32_t CursorX;          // 0 (left edge) to ScreenWidth inclusive
  int32_t CursorY;          // 0 (bottom edge) to ScreenHeight inclusive; y grows upwards
  MouseData MouseState;     // this frame's device state, with a dropped move set to 0
  uint8_t Keys[256];        // 1 while the key with that virtual-key code is down
  uint32_t FrameTime;       // tick count taken at the start of the current frame
  uint32_t LastActionTime;  // tick count of the last accepted click or key action
};

extern InputRecord InputState;

// Handles one window message: keys go into the key table, a close request becomes the quit
// request, painting draws nothing (all drawing happens in frames). Every message then goes on
// to DefaultWindowProc. A key released before any frame has seen it down stays down until
// the end of the next frame, as a quick click reads as pressed once.
void WindowProc(const WindowMessage& message);
// A frame has read the key table: the releases of keys that went down and up before it
// (latched by WindowProc, so the frame saw them down) now take effect.
void EndFrameKeys();
// What the system does with a message by default: Alt+F4 asks the window to close.
void DefaultWindowProc(const WindowMessage& message);

// Acquires the mouse device and puts the cursor in the middle of the screen. False, with the
// cursor left where it was, when the device is not available.
bool InitMouse();
// Reads the device into MouseState and moves the cursor by it. A move that would carry the
// cursor past an edge is dropped for that axis (set to 0), not clamped. False, with nothing
// changed, when the device cannot be read.
bool ReadMouse();
// Releases the mouse device. Always true.
bool ReleaseMouse();

// The gated step that debounces every click and key: true when more than threshold
// milliseconds have passed since the last accepted action (FrameTime - LastActionTime as an
// unsigned 32-bit difference, so the tick count's wrap does no harm), and then the action is
// stamped: LastActionTime = FrameTime. False, with nothing changed, otherwise.
bool GatedStep(uint32_t threshold);
