// The real input source: SDL's event queue, SDL's relative mouse and the system's tick.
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
  bool mouseAcquired = false;
  int32_t wheel = 0;  // wheel movement gathered from events since the last read
};

// The one SDL source of the program.
SdlInputSource& SdlInput();
