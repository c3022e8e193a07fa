// An input source driven by a test or a script instead of a person: messages are queued by
// the caller, the mouse moves and presses buttons on request, and the clock is virtual,
// advancing by a fixed step each time a frame is presented.
#pragma once

#include <deque>

#include "platform/input_source.h"

class ScriptedInput : public InputSource {
 public:
  // The clock starts at startTick and advances by frameStep milliseconds per frame.
  explicit ScriptedInput(uint32_t startTick = 100000, uint32_t frameStep = 16);

  // Messages: each waits in the queue until the message loop takes it.
  void Post(const WindowMessage& message) { queue.push_back(message); }
  void PostKeyDown(uint32_t virtualKey, bool repeat = false);
  void PostKeyUp(uint32_t virtualKey);
  void PostClose();
  size_t WaitingMessages() const { return queue.size(); }

  // The mouse: motion and the wheel add up until the next read, as on a relative device;
  // buttons hold their state, and a button pressed and released between two reads reads as
  // pressed once (ButtonLatch).
  void MoveMouse(int32_t dx, int32_t dy);
  void TurnWheel(int32_t dz) { device.dz += dz; }
  void SetButton(int index, bool pressed);
  // A press and its release before the next read: a quick click.
  void TapButton(int index);
  // Motion made since the last read, as the next read will deliver it.
  int32_t PendingDx() const { return device.dx; }
  int32_t PendingDy() const { return device.dy; }
  // Whether AcquireMouse succeeds (true by default) and whether reads fail (false by default).
  void SetMouseAvailable(bool available) { mouseAvailable = available; }
  void SetMouseReadsFail(bool fail) { readsFail = fail; }

  // The clock.
  void SetTime(uint32_t tick) { now = tick; }
  uint32_t Time() const { return now; }
  // The advance per frame, for the frames presented from now on.
  void SetFrameStep(uint32_t ms) { step = ms; }
  uint32_t FrameStep() const { return step; }
  uint32_t FramesPresented() const { return frames; }

  bool AcquireMouse() override;
  bool ReadMouseDevice(MouseData& state) override;
  void ReleaseMouseDevice() override { mouseAcquired = false; }
  uint32_t TickCount() override { return now; }
  void FramePresented() override;

 protected:
  bool NextMessage(WindowMessage& message) override;

 private:
  std::deque<WindowMessage> queue;
  MouseData device{};  // motion and wheel since the last read
  ButtonLatch buttons;
  bool mouseAvailable = true;
  bool mouseAcquired = false;
  bool readsFail = false;
  uint32_t now;
  uint32_t step;
  uint32_t frames = 0;
};
