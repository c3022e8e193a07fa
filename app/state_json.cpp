#include "app/state_json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__cpp_lib_to_chars)
// The shortest digits that read back as the float.
char* FloatDigits(char* digits, size_t size, float value) {
  auto [end, error] = std::to_chars(digits, digits + size, value);
  return error == std::errc() ? end : digits;
}

double ReadDouble(const char* digits, const char* end) {
  double number = 0;
  std::from_chars(digits, end, number);
  return number;
}
#else
// A C++ library without floating-point to_chars (the browser build's): the fewest
// significant digits that read back as the float, as to_chars gives them for the values a
// state holds.
char* FloatDigits(char* digits, size_t size, float value) {
  int written = 0;
  for (int precision = 1; precision <= 9; ++precision) {
    written = std::snprintf(digits, size, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(digits, nullptr) == value) break;
  }
  return written > 0 ? digits + written : digits;
}

double ReadDouble(const char* digits, const char*) {
  return std::strtod(digits, nullptr);
}
#endif

}  // namespace

StateJson ShortestFloat(float value) {
  char digits[32];
  char* end = FloatDigits(digits, sizeof digits, value);
  // A whole number prints without a fraction, as the float's digits do ("1", not "1.0").
  int64_t whole = 0;
  auto [wholeEnd, wholeError] = std::from_chars(digits, end, whole);
  if (wholeError == std::errc() && wholeEnd == end && end != digits) return whole;
  // The double nearest the float's digits: the shortest form that reads back as that double
  // is those digits again, which is what the library prints.
  return ReadDouble(digits, end);
}

const StateJson* FindJson(const StateJson& value, std::string_view path) {
  const StateJson* at = &value;
  while (at != nullptr) {
    size_t dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    if (at->is_array()) {
      size_t index = 0;
      auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
      bool whole = error == std::errc() && end == step.data() + step.size() && !step.empty();
      at = whole && index < at->size() ? &(*at)[index] : nullptr;
    } else if (at->is_object()) {
      auto member = at->find(std::string(step));
      at = member != at->end() ? &*member : nullptr;
    } else {
      at = nullptr;
    }
    if (dot == std::string_view::npos) return at;
    path.remove_prefix(dot + 1);
  }
  return nullptr;
}

bool SameJson(const StateJson& a, const StateJson& b) {
  // The library's unordered objects compare members by name; its numbers compare by value.
  return nlohmann::json(a) == nlohmann::json(b);
}

namespace {

bool EndsAWord(char c) {
  return std::string_view(" \t\n\r[]{},:").find(c) != std::string_view::npos;
}

// Why the text is not JSON, from where the library stopped: the count of characters it read,
// the end of the text counting as one more. The reason names the word it stopped in, as the
// script's author wrote it: the start of that word, or the string it lies in.
std::string ReasonAt(std::string_view text, size_t charactersRead) {
  size_t stop = std::min(charactersRead > 0 ? charactersRead - 1 : 0, text.size());
  size_t start = 0;
  bool inString = false;
  for (size_t i = 0; i < stop; ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        start = i + 1;
      }
    } else if (c == '"') {
      inString = true;
      start = i;
    } else if (EndsAWord(c)) {
      start = i + 1;
    }
  }
  if (inString) {
    return charactersRead > text.size() ? "a string without its closing quote"
                                        : "a string with a character or escape JSON refuses";
  }
  if (start >= text.size()) return "a value is missing";
  return std::string("unexpected '") + text[start] + "'";
}

}  // namespace

bool ParseJson(std::string_view text, StateJson* value, std::string* why) {
  std::string reason;
  try {
    *value = StateJson::parse(text);
    return true;
  } catch (const StateJson::parse_error& error) {
    reason = ReasonAt(text, error.byte);
  } catch (const StateJson::exception&) {
    reason = "a number too large";
  }
  if (why != nullptr) *why = reason;
  return false;
}
