// Keys as Windows virtual-key codes: the numbering the screens read the key table by.
#pragma once

#include <cstdint>

#include "platform/input_source.h"

// A few codes the screens and the window procedure use by name.
inline constexpr uint32_t VkEscape = 0x1B;
inline constexpr uint32_t VkLeft = 0x25;
inline constexpr uint32_t VkUp = 0x26;
inline constexpr uint32_t VkRight = 0x27;
inline constexpr uint32_t VkDown = 0x28;
inline constexpr uint32_t VkAdd = 0x6B;       // keypad +
inline constexpr uint32_t VkSubtract = 0x6D;  // keypad -
inline constexpr uint32_t VkF4 = 0x73;
inline constexpr uint32_t VkF10 = 0x79;
inline constexpr uint32_t VkAlt = 0x12;

// The virtual-key code of a physical key. scancode is the key's USB HID usage id (the
// numbering SDL's scancodes follow), keycode the character or key the current layout gives
// it (SDL's keycode), numLock whether Num Lock is on. Letters follow the layout, as Windows
// codes do; every other key follows its position on a US keyboard. With Num Lock off the
// keypad's digit keys are the navigation keys printed on them. 0 for a key without a code.
uint32_t VirtualKeyFor(int32_t scancode, int32_t keycode, bool numLock);

// The virtual-key code of the key SDL calls `name` ("Escape", "Up", "Keypad +", "Return",
// "F10", "Left Alt", "A", ...; upper or lower case alike), on a US keyboard with Num Lock on.
// 0 for a name SDL does not know or a key without a code.
uint32_t VirtualKeyForName(const char* name);

// The window message of a key event. Keys pressed with Alt held (but not with Ctrl too,
// which makes the pair an AltGr), F10 and the Alt keys themselves are system keys, which the
// key table ignores; repeats are key-downs again.
WindowMessage KeyMessage(uint32_t virtualKey, bool down, bool repeat, bool alt, bool ctrl);
