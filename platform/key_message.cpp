// Key events as window messages: the same for every platform.
#include "platform/keymap.h"

WindowMessage KeyMessage(uint32_t virtualKey, bool down, bool repeat, bool alt, bool ctrl) {
  // Ctrl cancels only the Alt test: F10 and Alt itself stay system keys with Ctrl held, while
  // AltGr+Q, arriving as Alt plus Ctrl, becomes KeyDown.
  bool system = virtualKey == VkF10 || virtualKey == VkAlt || (alt && !ctrl);
  WindowMessage message;
  if (system) {
    message.kind = down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp;
  } else {
    message.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
  }
  message.virtualKey = virtualKey;
  message.altDown = alt;
  message.repeat = down && repeat;
  return message;
}
