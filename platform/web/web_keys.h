// Keys of the browser's keyboard events as the virtual-key codes the screens read.
#pragma once

#include <cstdint>

// The virtual-key code of a key event: `code` is the event's physical key
// (KeyboardEvent.code: "KeyA", "ArrowUp", "NumpadAdd", ...), `key` what the layout and the
// lock keys make of it (KeyboardEvent.key: "a", "ArrowLeft", "4", ...). Letters follow the
// layout, as on the desktop; every other key follows its position on a US keyboard, and a
// keypad digit key that the browser reports as a navigation key (Num Lock off) is that
// navigation key. 0 for a key without a code.
uint32_t VirtualKeyForCode(const char* code, const char* key);
