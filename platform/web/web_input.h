// The page's input source: the browser's keyboard, mouse and touch events and its clock.
//
// The mouse is relative while the canvas holds the pointer lock (asked for by the first
// click on it): the motion the browser reports is the device's motion, as the desktop's
// captured mouse. Without the lock the cursor follows the pointer: the motion is the change
// of the picture point under the pointer, through the canvas's fit. A tap on a touch screen
// is a left click where it lands, a two-finger tap a right click.
#pragma once

#include <deque>

#include "platform/input_source.h"

class WebInputSource : public InputSource {
 public:
  bool AcquireMouse() override;
  bool ReadMouseDevice(MouseData& state) override;
  void ReleaseMouseDevice() override;
  uint32_t TickCount() override;
  void WaitForMessage(uint32_t) override {}

  // The browser's events, as the callbacks (web_input.cpp) hand them on.
  void Post(const WindowMessage& message) { queue.push_back(message); }
  void Press(int index) { buttons.Press(index); }
  void Release(int index) { buttons.Release(index); }
  void Move(int32_t dx, int32_t dy) {
    lockedDx += dx;
    lockedDy += dy;
  }
  void Wheel(int32_t dz) { wheel += dz; }
  // The pointer over the page, in CSS pixels from the window's top-left corner.
  void PointAt(double x, double y) {
    pointerX = x;
    pointerY = y;
    pointerKnown = true;
  }
  void SetLocked(bool locked) { pointerLocked = locked; }
  // The picture point under the pointer, clamped to the picture. False when the page has
  // not seen the pointer yet.
  bool PicturePoint(int32_t& x, int32_t& y) const;

 protected:
  bool NextMessage(WindowMessage& message) override;

 private:
  std::deque<WindowMessage> queue;
  ButtonLatch buttons;
  bool mouseAcquired = false;
  bool pointerLocked = false;
  int32_t lockedDx = 0;  // motion reported under the lock since the last read
  int32_t lockedDy = 0;
  int32_t wheel = 0;
  double pointerX = 0;
  double pointerY = 0;
  bool pointerKnown = false;
  // The picture point the cursor was given at the last read while following the pointer.
  int32_t cursorX = 0;
  int32_t cursorY = 0;
};

// The page's one source.
WebInputSource& WebInput();
// Listens to the browser's events on the canvas and the page (once).
void ListenToPage();
