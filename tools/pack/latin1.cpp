/*
 * Turns text into what the font can draw in a single pass. Each character is decoded, then
 * replaced by a plain form if it has one, else re-encoded as UTF-8 if it lies in the drawable
 * ranges, else dropped and noted for the caller.
 */
#include "tools/pack/latin1.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Decodes the character at text[i] and moves i past it; a byte that does not start a valid
// UTF-8 sequence is taken as the Latin-1 character of that value.
uint32_t NextCharacter(const std::string& text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so 2 bytes. Continuation bytes and
  // leads from 0xF8 up get 0.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length <= 1 || i + length > text.size()) {
    ++i;
    return lead;
  }
  // The mask keeps the lead's payload bits, 0x1F for length 2. C3 A9 gives 3, then 3 << 6 | 0x29 =
  // 0xE9.
  uint32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead is consumed, so the bytes after it are decoded afresh and none is lost.
      ++i;
      return lead;
    }
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  i += length;
  return code;
}

// The inverse of the decoding: 0xE9 becomes C3 A9. A stray Latin-1 byte therefore leaves as proper
// UTF-8.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Plain forms of the typographic marks that texts typed in an editor often hold.
const char* PlainForm(uint32_t code) {
  switch (code) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return "-";
    case 0x2026:
      return "...";
    case 0x2022:
      // Plain forms are appended as they stand, so this one must already be UTF-8.
      return "\xC2\xB7";  // the bullet as the middle dot
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x202F:
      return " ";
    case 0x2122:
      return "(TM)";
    case 0x20AC:
      return "EUR";
    case 0x0152:
      return "OE";
    case 0x0153:
      return "oe";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ToFontText(const std::string& utf8, std::vector<std::string>* dropped) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    uint32_t code = NextCharacter(utf8, i);
    // Asked before the range test, because U+00A0 lies within the drawable range and would
    // otherwise be kept instead of becoming a space.
    if (const char* plain = PlainForm(code)) {
      out += plain;
    } else if (code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0x7E) ||
               (code >= 0xA0 && code <= 0xFF)) {
      AppendUtf8(out, code);
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", code);
      // Below 0xA0 only control characters get here, so they are named by code alone, such as
      // "U+0007".
      std::string shown = code >= 0xA0 ? utf8.substr(start, i - start) + " (" + name + ")" : name;
      // The list is not cleared, so one list can gather the characters dropped from several texts;
      // null means no report.
      if (dropped != nullptr &&
          std::find(dropped->begin(), dropped->end(), shown) == dropped->end()) {
        dropped->push_back(shown);
      }
    }
  }
  return out;
}
