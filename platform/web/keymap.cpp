// The key table of the browser: each key by its KeyboardEvent.code, the name scripts give it
// (the names the desktop build's scripts use) and its virtual-key code, by position on a US
// keyboard.
#include "platform/keymap.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/web/web_keys.h"

namespace {

// Turns a key, given as a browser event or as a script's name, into its virtual-key code, with 0
// for a key it does not know. Both public lookups try Generated first, which computes the codes of
// the regular families, and then FromTable, which searches KeyTable by the column that fits. The
// event lookup puts two checks ahead of these, because the text of the event can override the
// key's position. The tables are constant and no call leaves state behind, so calls may come in
// any order.
struct Key {
  const char* code;  // KeyboardEvent.code
  const char* name;  // the key's name in scripts
  // No entry uses 0, which leaves 0 free to mean that no key was found.
  uint8_t virtualKey;
};

// Every key with a code except letters, digits, keypad digits and function keys, which
// follow from their names (see Generated).
constexpr Key KeyTable[] = {
    {"Backspace", "Backspace", 0x08},
    {"Tab", "Tab", 0x09},
    {"Enter", "Return", 0x0D},
    {"ShiftLeft", "Left Shift", 0x10},
    {"ShiftRight", "Right Shift", 0x10},
    {"ControlLeft", "Left Ctrl", 0x11},
    {"ControlRight", "Right Ctrl", 0x11},
    {"AltLeft", "Left Alt", 0x12},
    {"AltRight", "Right Alt", 0x12},
    {"Pause", "Pause", 0x13},
    {"CapsLock", "CapsLock", 0x14},
    {"Escape", "Escape", 0x1B},
    {"Space", "Space", 0x20},
    {"PageUp", "PageUp", 0x21},
    {"PageDown", "PageDown", 0x22},
    {"End", "End", 0x23},
    {"Home", "Home", 0x24},
    {"ArrowLeft", "Left", 0x25},
    {"ArrowUp", "Up", 0x26},
    {"ArrowRight", "Right", 0x27},
    {"ArrowDown", "Down", 0x28},
    {"Select", "Select", 0x29},
    {"PrintScreen", "PrintScreen", 0x2C},
    {"Insert", "Insert", 0x2D},
    {"Delete", "Delete", 0x2E},
    {"Help", "Help", 0x2F},
    {"MetaLeft", "Left GUI", 0x5B},
    {"MetaRight", "Right GUI", 0x5C},
    {"ContextMenu", "Menu", 0x5D},
    {"Sleep", "Sleep", 0x5F},
    {"NumpadMultiply", "Keypad *", 0x6A},
    {"NumpadAdd", "Keypad +", 0x6B},
    {"NumpadComma", "Keypad ,", 0x6C},
    {"NumpadSubtract", "Keypad -", 0x6D},
    {"NumpadDecimal", "Keypad .", 0x6E},
    {"NumpadDivide", "Keypad /", 0x6F},
    {"NumpadEnter", "Keypad Enter", 0x0D},
    {"NumLock", "Numlock", 0x90},
    {"ScrollLock", "ScrollLock", 0x91},
    {"BrowserBack", "AC Back", 0xA6},
    {"BrowserForward", "AC Forward", 0xA7},
    {"BrowserRefresh", "AC Refresh", 0xA8},
    {"BrowserStop", "AC Stop", 0xA9},
    {"BrowserSearch", "AC Search", 0xAA},
    {"BrowserFavorites", "AC Bookmarks", 0xAB},
    {"BrowserHome", "AC Home", 0xAC},
    {"AudioVolumeMute", "Mute", 0xAD},
    {"AudioVolumeDown", "VolumeDown", 0xAE},
    {"AudioVolumeUp", "VolumeUp", 0xAF},
    {"MediaTrackNext", "AudioNext", 0xB0},
    {"MediaTrackPrevious", "AudioPrev", 0xB1},
    {"MediaStop", "AudioStop", 0xB2},
    {"MediaPlayPause", "AudioPlay", 0xB3},
    {"LaunchMail", "Mail", 0xB4},
    {"MediaSelect", "MediaSelect", 0xB5},
    {"LaunchApp1", "Computer", 0xB6},
    {"LaunchApp2", "Calculator", 0xB7},
    {"Semicolon", ";", 0xBA},
    {"Equal", "=", 0xBB},
    {"Comma", ",", 0xBC},
    {"Minus", "-", 0xBD},
    {"Period", ".", 0xBE},
    {"Slash", "/", 0xBF},
    {"Backquote", "`", 0xC0},
    {"BracketLeft", "[", 0xDB},
    {"Backslash", "\\", 0xDC},
    {"BracketRight", "]", 0xDD},
    {"Quote", "'", 0xDE},
    {"IntlBackslash", "<", 0xE2},
};

// The keys the browser names by navigation when Num Lock is off, with Clear for keypad 5.
constexpr Key NavigationKeys[] = {
    {"Insert", "", 0x2D},    {"End", "", 0x23},    {"ArrowDown", "", 0x28},  {"PageDown", "", 0x22},
    {"ArrowLeft", "", 0x25}, {"Clear", "", 0x0C},  {"ArrowRight", "", 0x27}, {"Home", "", 0x24},
    {"ArrowUp", "", 0x26},   {"PageUp", "", 0x21}, {"Delete", "", 0x2E},
};

// Compares without regard to case, so scripts may write a key's name in either.
bool SameName(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    // The casts matter for bytes above 0x7F: tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  // Equal only when both texts ended together: "Up" against "UpX" compares the terminator with X
  // and fails.
  return *a == *b;
}

// The number after prefix in text (1 to 99), or -1.
int NumberAfter(const std::string& text, const char* prefix, bool ignoreCase) {
  size_t length = std::strlen(prefix);
  // One or two characters must follow the prefix. This turns away "Keypad Enter" and keeps the
  // number far from overflow.
  if (text.size() <= length || text.size() > length + 2) return -1;
  std::string head = text.substr(0, length);
  if (ignoreCase ? !SameName(head.c_str(), prefix) : head != prefix) return -1;
  // "F12" builds 1, then 1 * 10 + 2 = 12. "Numpad0" gives 0, a valid result, which is why failure
  // has to be -1.
  int number = 0;
  for (size_t i = length; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// Letters, digits, keypad digits and function keys: code "KeyA" / name "A" is 'A',
// "Digit1" / "1" is '1', "Numpad1" / "Keypad 1" is 0x61, "F1" is 0x70 up to F24.
uint32_t Generated(const std::string& text, bool byName) {
  // The code of a letter or digit is its upper-case ASCII value, so "a" gives 0x41. A lone "F"
  // ends here as a letter and is not tried as a function key.
  if (text.size() == 1 && byName && std::isalnum(static_cast<unsigned char>(text[0]))) {
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  if (!byName && text.size() == 4 && text.compare(0, 3, "Key") == 0 && std::isupper(text[3])) {
    return static_cast<uint32_t>(text[3]);
  }
  if (!byName && text.size() == 6 && text.compare(0, 5, "Digit") == 0 && std::isdigit(text[5])) {
    return static_cast<uint32_t>(text[5]);
  }
  // "Keypad *" has no digit after the prefix, so it gets -1 here and is left to the table.
  int keypad = NumberAfter(text, byName ? "Keypad " : "Numpad", byName);
  if (keypad >= 0 && keypad <= 9) return 0x60 + static_cast<uint32_t>(keypad);
  int function = NumberAfter(text, "F", byName);
  // F5 gives 0x6F + 5 = 0x74. F0 and F25 fall outside the range and end as 0.
  if (function >= 1 && function <= 24) return 0x6F + static_cast<uint32_t>(function);
  return 0;
}

// Codes must match exactly, while names match in either case. The first matching row wins.
uint32_t FromTable(const char* text, bool byName) {
  for (const Key& key : KeyTable) {
    if (byName ? SameName(key.name, text) : std::strcmp(key.code, text) == 0) {
      return key.virtualKey;
    }
  }
  return 0;
}

}  // namespace

// Goes from the most specific rule to the most general: keypad navigation, the layout's letter,
// then the key's position. Both arguments must be non-null, as they are read without a check.
uint32_t VirtualKeyForCode(const char* code, const char* key) {
  std::string physical(code);
  bool keypadDigit = physical.size() == 7 && physical.compare(0, 6, "Numpad") == 0;
  // "Numpad7" with the key text "Home" gives 0x24. With the text "7" no row matches, and Generated
  // later gives 0x67.
  if (keypadDigit || physical == "NumpadDecimal") {
    for (const Key& navigation : NavigationKeys) {
      if (std::strcmp(navigation.code, key) == 0) return navigation.virtualKey;
    }
  }
  // A letter follows the active layout: the key at "KeyQ" that types "a" gives 0x41. A letter
  // outside ASCII takes several bytes in UTF-8, fails the length test and falls back to the
  // position.
  if (std::strlen(key) == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(key[0])));
  }
  if (uint32_t generated = Generated(physical, false); generated != 0) return generated;
  return FromTable(code, false);
}

// Names such as ";" or "Keypad Enter" get 0 from Generated and are then found in the table.
uint32_t VirtualKeyForName(const char* name) {
  if (uint32_t generated = Generated(name, true); generated != 0) return generated;
  return FromTable(name, true);
}
