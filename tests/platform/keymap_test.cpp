// Keys to virtual-key codes. Scancodes are USB HID usage ids (the numbering SDL follows);
// the codes are those of the Windows virtual-key table.
#include "platform/keymap.h"

#include <gtest/gtest.h>

namespace {

// Checks the two steps from a pressed key to a window message, each with its own table of cases.
// VirtualKeyFor turns a scancode, the layout's keycode and the Num Lock state into a code, and
// KeyMessage turns such a code and the modifier state into a message. The tests share no state,
// and the second feeds in codes directly, so a fault in the mapping cannot hide one in the
// messages.
struct KeyCase {
  const char* key;
  int32_t scancode;  // HID usage id
  int32_t keycode;   // what the layout gives, where it matters
  // Changes the result for keypad digits: scancode 96 gives 0x68 with it and 0x26 without, while
  // keypad + stays 0x6B.
  bool numLock;
  uint32_t virtualKey;
};

// A Latin letter from the layout beats the key's position: scancode 20 giving 'a' yields 'A'.
// Where the layout gives '&' or a Cyrillic letter, the position decides. Scancodes outside the
// table, negative ones included, yield 0.
const KeyCase KeyCases[] = {
    {"Esc", 41, 0, true, 0x1B},
    {"Right", 79, 0, true, 0x27},
    {"Left", 80, 0, true, 0x25},
    {"Down", 81, 0, true, 0x28},
    {"Up", 82, 0, true, 0x26},
    {"keypad -", 86, 0, true, 0x6D},
    {"keypad +", 87, 0, true, 0x6B},
    {"keypad + without Num Lock", 87, 0, false, 0x6B},
    {"Enter", 40, 0, true, 0x0D},
    {"keypad Enter", 88, 0, true, 0x0D},
    {"Space", 44, ' ', true, 0x20},
    {"Backspace", 42, 0, true, 0x08},
    {"Tab", 43, 0, true, 0x09},
    {"A", 4, 'a', true, 'A'},
    {"Z", 29, 'z', true, 'Z'},
    {"1", 30, '1', true, '1'},
    {"0", 39, '0', true, '0'},
    {"digit row on a layout that gives '&'", 30, '&', true, '1'},
    {"F1", 58, 0, true, 0x70},
    {"F4", 61, 0, true, 0x73},
    {"F10", 67, 0, true, 0x79},
    {"F12", 69, 0, true, 0x7B},
    {"left Shift", 225, 0, true, 0x10},
    {"right Ctrl", 228, 0, true, 0x11},
    {"left Alt", 226, 0, true, 0x12},
    {"Page Down", 78, 0, true, 0x22},
    {"Delete", 76, 0, true, 0x2E},
    {"minus", 45, '-', true, 0xBD},
    {"keypad 8", 96, 0, true, 0x68},
    {"keypad 8 without Num Lock is Up", 96, 0, false, 0x26},
    {"keypad 0 without Num Lock is Insert", 98, 0, false, 0x2D},
    {"Q position giving 'a' (AZERTY)", 20, 'a', true, 'A'},
    {"A position giving a Cyrillic letter", 4, 0x444, true, 'A'},
    {"no key", 0, 0, true, 0},
    {"past the table", 1000, 0, true, 0},
    {"negative", -5, 0, true, 0},
};

TEST(Keymap, KeysMapToVirtualKeyCodes) {
  for (const KeyCase& c : KeyCases) {
    EXPECT_EQ(VirtualKeyFor(c.scancode, c.keycode, c.numLock), c.virtualKey) << c.key;
  }
}

TEST(Keymap, KeyMessagesSeparateSystemKeys) {
  struct Case {
    const char* key;
    uint32_t code;
    bool down, repeat, alt, ctrl;
    MessageKind kind;
  };
  // Alt makes a system message unless Ctrl is down too, so AltGr can still type; F10 is one even
  // without Alt.
  const Case cases[] = {
      {"A down", 'A', true, false, false, false, MessageKind::KeyDown},
      {"A repeat", 'A', true, true, false, false, MessageKind::KeyDown},
      {"A up", 'A', false, false, false, false, MessageKind::KeyUp},
      {"Alt+F4", 0x73, true, false, true, false, MessageKind::SysKeyDown},
      {"Alt+F4 up", 0x73, false, false, true, false, MessageKind::SysKeyUp},
      {"F10", 0x79, true, false, false, false, MessageKind::SysKeyDown},
      {"Alt itself", 0x12, true, false, true, false, MessageKind::SysKeyDown},
      {"AltGr+E (Ctrl+Alt)", 'E', true, false, true, true, MessageKind::KeyDown},
      {"Esc", 0x1B, true, false, false, false, MessageKind::KeyDown},
  };
  for (const Case& c : cases) {
    WindowMessage message = KeyMessage(c.code, c.down, c.repeat, c.alt, c.ctrl);
    EXPECT_EQ(message.kind, c.kind) << c.key;
    EXPECT_EQ(message.virtualKey, c.code) << c.key;
    // Holds for AltGr as well: the kind is plain KeyDown, yet altDown stays true.
    EXPECT_EQ(message.altDown, c.alt) << c.key;
    EXPECT_EQ(message.repeat, c.repeat) << c.key;
  }
}

}  // namespace
