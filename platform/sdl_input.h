// The real input source: SDL's event queue, the mouse and the system's tick. The mouse is
// SDL's relative mouse when the display was switched to the picture's size (a pointer placed
// by an absolute device moves it too); on a scaled picture or in a window, it is the picture
// point under the pointer, as motion since the last read.
#pragma once

#include "platform/input_source.h"

class SdlInputSource : public InputSource {
 public:
  bool AcquireMouse() override;
  bool ReadMouseDevice(MouseData& state) override;
  void ReleaseMouseDevice() override;
  uint32_t TickCount() override;
  void WaitForMessage(uint32_t milliseconds) override;

 protected:
  bool NextMessage(WindowMessage& message) override;

 private:
  // With the pointer captured: the pointer's move since the last read, as motion, when the
  // read found no relative motion.
  void AddAbsoluteMotion(MouseData& state);

  bool mouseAcquired = false;
  int32_t wheel = 0;    // wheel movement gathered from events since the last read
  ButtonLatch buttons;  // the buttons as their events report them
  // True when the cursor follows the pointer over the picture (not captured): then
  // pointerX and pointerY hold the picture point of the last read, from the top left.
  bool followsPointer = false;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  // With the pointer captured: pointerX and pointerY hold where the system's pointer was at
  // the last read, in window units.
  bool capturedPointerKnown = false;
};

// The one SDL source of the program.
SdlInputSource& SdlInput();

// Takes every event waiting in SDL's queue and tells whether one of them asks the program to
// end (its window closed, or SIGINT or SIGTERM). For runs whose input comes from elsewhere
// (a script) but which the person who started them must still be able to stop.
bool TakeSystemCloseRequest();
