/*
 * Builds, searches, prints, compares and parses JSON values held as a tree of JsonValue nodes. The
 * factory functions make single nodes, and Push and Add hang children under them. A number is held
 * twice, as digits in text for printing and as a double in number for comparing, so both builders
 * and parser must fill in both. ParseJson runs a JsonReader over the text with a single read
 * position, and its functions return false at the first error, leaving the reason in why. Text and
 * operator== walk the finished tree recursively.
 */
#include "app/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

JsonValue JsonValue::Bool(bool value) {
  JsonValue result;
  result.type = Type::Bool;
  result.boolean = value;
  return result;
}

// The printed text is exact over the whole int64_t range, but the double compared is exact only up
// to 2^53: 9007199254740993 prints as itself and compares equal to 9007199254740992.
JsonValue JsonValue::Integer(int64_t value) {
  JsonValue result;
  result.type = Type::Number;
  result.number = static_cast<double>(value);
  result.text = std::to_string(value);
  return result;
}

JsonValue JsonValue::Float(float value) {
  JsonValue result;
  result.type = Type::Number;
  char digits[32];
  // Called without a format or precision, to_chars gives the shortest digits that read back as the
  // same float, at most some fifteen characters. It writes no terminating zero, so the length
  // comes from the end pointer.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  result.text.assign(digits, error == std::errc() ? end : digits);
  // Compared by the printed digits' value, which is what a script writes back.
  std::from_chars(result.text.data(), result.text.data() + result.text.size(), result.number);
  return result;
}

JsonValue JsonValue::String(std::string value) {
  JsonValue result;
  result.type = Type::String;
  result.text = std::move(value);
  return result;
}

JsonValue JsonValue::Array() {
  JsonValue result;
  result.type = Type::Array;
  return result;
}

JsonValue JsonValue::Object() {
  JsonValue result;
  result.type = Type::Object;
  return result;
}

// Meant for arrays. On an object it would add an item without a name, and the printing and
// comparing code indexes memberNames by positions in items.
JsonValue& JsonValue::Push(JsonValue value) {
  items.push_back(std::move(value));
  return *this;
}

// Names and values stay paired by position: memberNames[i] belongs to items[i], so both vectors
// must grow together. A repeated name is not merged; both entries are kept and printed, and Member
// finds the first.
JsonValue& JsonValue::Add(std::string name, JsonValue value) {
  memberNames.push_back(std::move(name));
  items.push_back(std::move(value));
  return *this;
}

// A linear search in the order added. The pointer leads into items, so a later Push or Add on this
// value can invalidate it.
const JsonValue* JsonValue::Member(std::string_view name) const {
  if (type != Type::Object) return nullptr;
  for (size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == name) return &items[i];
  }
  return nullptr;
}

// Takes one step of the path per turn. For "cursor.0" the first step looks up the member cursor,
// the prefix up to the dot is dropped, and step "0" then indexes the array. A step that fails
// before the last one makes value null and ends the loop.
const JsonValue* JsonValue::Find(std::string_view path) const {
  const JsonValue* value = this;
  while (value != nullptr) {
    size_t dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    if (value->type == Type::Array) {
      size_t index = 0;
      auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
      // The whole step must be an index: "1x" stops before the x and "-1" does not parse as
      // unsigned, so both lead to null, as does an index past the end.
      bool whole = error == std::errc() && end == step.data() + step.size() && !step.empty();
      value = whole && index < value->items.size() ? &value->items[index] : nullptr;
    } else {
      value = value->Member(step);
    }
    if (dot == std::string_view::npos) return value;
    path.remove_prefix(dot + 1);
  }
  return nullptr;
}

namespace {

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendText(std::string& out, const JsonValue& value) {
  switch (value.type) {
    case JsonValue::Type::Null:
      out += "null";
      break;
    case JsonValue::Type::Bool:
      out += value.boolean ? "true" : "false";
      break;
    case JsonValue::Type::Number:
      out += value.text;
      break;
    case JsonValue::Type::String:
      AppendString(out, value.text);
      break;
    case JsonValue::Type::Array:
    case JsonValue::Type::Object: {
      bool object = value.type == JsonValue::Type::Object;
      out += object ? '{' : '[';
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ',';
        if (object) {
          AppendString(out, value.memberNames[i]);
          out += ':';
        }
        AppendText(out, value.items[i]);
      }
      out += object ? '}' : ']';
      break;
    }
  }
}

}  // namespace

std::string JsonValue::Text() const {
  std::string out;
  AppendText(out, *this);
  return out;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case JsonValue::Type::Null:
      return true;
    case JsonValue::Type::Bool:
      return a.boolean == b.boolean;
    case JsonValue::Type::Number:
      return a.number == b.number;
    case JsonValue::Type::String:
      return a.text == b.text;
    case JsonValue::Type::Array:
      // The vector comparison checks the lengths, then comes back to this operator for each pair
      // of elements, so here order counts.
      return a.items == b.items;
    case JsonValue::Type::Object:
      if (a.items.size() != b.items.size()) return false;
      for (size_t i = 0; i < a.items.size(); ++i) {
        const JsonValue* other = b.Member(a.memberNames[i]);
        if (other == nullptr || !(*other == a.items[i])) return false;
      }
      return true;
  }
  return false;
}

namespace {

// A recursive-descent reader over the text; each Read... leaves `at` after what it read.
class JsonReader {
 public:
  // Keeps only a view, so the caller's characters must outlive the reader.
  explicit JsonReader(std::string_view text) : text(text) {}

  bool ReadWhole(JsonValue* value) {
    if (!ReadValue(value, 0)) return false;
    SkipSpace();
    if (at != text.size()) return Fail("more text after the value");
    return true;
  }
  const std::string& Why() const { return why; }

 private:
  // Deeper nesting than any state needs is refused rather than followed without end.
  static constexpr int DeepestNesting = 64;

  // Returns false so that a caller can record the reason and give up in one statement. Callers
  // that merely pass a false on leave the innermost reason in place.
  bool Fail(const std::string& reason) {
    why = reason;
    return false;
  }
  void SkipSpace() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
      ++at;
    }
  }
  // Moves on only when the word matches. At the end of the text substr gives an empty view, so
  // this is a plain mismatch and callers need no bounds check first.
  bool TakeWord(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }

  bool ReadValue(JsonValue* value, int depth) {
    SkipSpace();
    if (at == text.size()) return Fail("a value is missing");
    // The outermost value has depth 0, so 65 nested arrays are accepted if the innermost is empty;
    // an element inside that one would be at depth 65 and is refused.
    if (depth > DeepestNesting) return Fail("nested too deeply");
    char c = text[at];
    if (TakeWord("null")) {
      *value = JsonValue::Null();
      return true;
    }
    // c was read before TakeWord moved the position, so it still tells true from false. Only the
    // word itself is matched: in "truex" the x is left for the caller, which refuses it.
    if (TakeWord("true") || TakeWord("false")) {
      *value = JsonValue::Bool(c == 't');
      return true;
    }
    if (c == '"') {
      *value = JsonValue::String({});
      return ReadString(&value->text);
    }
    if (c == '[') return ReadArray(value, depth);
    if (c == '{') return ReadObject(value, depth);
    if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(value);
    return Fail(std::string("unexpected '") + c + "'");
  }

  bool ReadNumber(JsonValue* value) {
    size_t start = at;
    if (text[at] == '-') ++at;
    // Gathers every character a number could contain and leaves the checking to from_chars, which
    // must use them all: for "1-2" it stops after the 1, so the number is refused. 1e999 is
    // refused as out of range.
    while (at < text.size() &&
           std::string_view("0123456789.eE+-").find(text[at]) != std::string_view::npos) {
      ++at;
    }
    std::string_view digits = text.substr(start, at - start);
    double number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number)) {
      return Fail("'" + std::string(digits) + "' is not a number");
    }
    *value = JsonValue{};
    value->type = JsonValue::Type::Number;
    value->number = number;
    // Keeps the digits as written, so 1.0 prints again as 1.0 although it compares equal to 1.
    value->text = digits;
    return true;
  }

  bool ReadHex4(uint32_t* code) {
    if (at + 4 > text.size()) return Fail("a \\u escape needs four hex digits");
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, *code, 16);
    if (error != std::errc() || end != text.data() + at + 4) {
      return Fail("a \\u escape needs four hex digits");
    }
    at += 4;
    return true;
  }

  // Writes one to four bytes depending on the size of the code: 0x20AC takes the three-byte branch
  // and gives E2 82 AC. Surrogates have been combined or refused before this is called.
  static void AppendUtf8(std::string* out, uint32_t code) {
    if (code < 0x80) {
      *out += static_cast<char>(code);
    } else if (code < 0x800) {
      *out += static_cast<char>(0xC0 | (code >> 6));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out += static_cast<char>(0xE0 | (code >> 12));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (code >> 18));
      *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // A \u escape; a high surrogate must be followed by its low one.
  bool ReadUnicodeEscape(std::string* out) {
    uint32_t code = 0;
    if (!ReadHex4(&code)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (!TakeWord("\\u") || !ReadHex4(&low) || low < 0xDC00 || low > 0xDFFF) {
        return Fail("a lone surrogate in a \\u escape");
      }
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return Fail("a lone surrogate in a \\u escape");
    }
    AppendUtf8(out, code);
    return true;
  }

  // Appends to out, so the caller passes an empty string. Expects the position on the opening
  // quote and leaves it after the closing one.
  bool ReadString(std::string* out) {
    ++at;  // the opening quote
    while (at < text.size()) {
      char c = text[at++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        *out += c;
        continue;
      }
      // A backslash as the last character leaves the loop, and is reported as a missing closing
      // quote.
      if (at == text.size()) break;
      char escape = text[at++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          *out += escape;
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        case 'u':
          if (!ReadUnicodeEscape(out)) return false;
          break;
        default:
          return Fail(std::string("unknown escape '\\") + escape + "'");
      }
    }
    return Fail("a string without its closing quote");
  }

  bool ReadArray(JsonValue* value, int depth) {
    ++at;  // [
    *value = JsonValue::Array();
    SkipSpace();
    if (TakeWord("]")) return true;
    while (true) {
      JsonValue element;
      // After a comma an element must follow: in "[1,]" ReadValue meets the bracket and refuses
      // it.
      if (!ReadValue(&element, depth + 1)) return false;
      value->Push(std::move(element));
      SkipSpace();
      if (TakeWord("]")) return true;
      if (!TakeWord(",")) return Fail("',' or ']' expected in an array");
    }
  }

  bool ReadObject(JsonValue* value, int depth) {
    ++at;  // {
    *value = JsonValue::Object();
    SkipSpace();
    if (TakeWord("}")) return true;
    while (true) {
      SkipSpace();
      std::string name;
      // Also reached after a comma, so a closing brace right behind one is refused here.
      if (at == text.size() || text[at] != '"') return Fail("a member name expected");
      if (!ReadString(&name)) return false;
      SkipSpace();
      if (!TakeWord(":")) return Fail("':' expected after a member name");
      JsonValue member;
      if (!ReadValue(&member, depth + 1)) return false;
      value->Add(std::move(name), std::move(member));
      SkipSpace();
      if (TakeWord("}")) return true;
      if (!TakeWord(",")) return Fail("',' or '}' expected in an object");
    }
  }

  std::string_view text;
  size_t at = 0;
  std::string why;
};

}  // namespace

// On failure value may already hold the part read so far, such as an array with its first
// elements, so use it only after true. A null why is allowed, and on success why is left
// untouched.
bool ParseJson(std::string_view text, JsonValue* value, std::string* why) {
  JsonReader reader(text);
  if (reader.ReadWhole(value)) return true;
  if (why != nullptr) *why = reader.Why();
  return false;
}
