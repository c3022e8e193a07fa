// The real input source: SDL's event queue, SDL's relative mouse and the system's tick.
#pragma once

#include "platform/input_source.h"

class SdlInputSource : public InputSource {
 public:
  bool AcquireMouse() override;
  bool ReadMouseDevice(MouseData& state) override;
  void ReleaseMouseDevice() override;
  uint32_t TickCount() override;

 protected:
  bool NextMessage(WindowMessage& message) override;

 private:
  bool mouseAcquired = false;
  int32_t wheel = 0;  // wheel movement gathered from events since the last read
};

// The one SDL source of the program.
SdlInputSource& SdlInput();

// Takes every event waiting in SDL's queue and tells whether one of them asks the program to
// end (its window closed, or SIGINT or SIGTERM). For runs whose input comes from elsewhere
// (a script) but which the person who started them must still be able to stop.
bool TakeSystemCloseRequest();
