// A JSON value: what a scripted run prints as the viewer's state, and what an `expect` line
// compares with it. Objects keep their members in the order added, so the printed state
// always lists its keys in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0;                     // Number: the value compared
  std::string text;                      // String: the text; Number: the digits printed
  std::vector<JsonValue> items;          // Array: the elements; Object: the member values
  std::vector<std::string> memberNames;  // Object: the member names, beside their values

  static JsonValue Null() { return {}; }
  static JsonValue Bool(bool value);
  static JsonValue Integer(int64_t value);
  // A 32-bit float as its shortest decimal form that reads back as the same float: 0.8f is
  // 0.8, not 0.800000011920929, so that a script can write the number it means.
  static JsonValue Float(float value);
  static JsonValue String(std::string value);
  static JsonValue Array();
  static JsonValue Object();

  // Adds an element to an array, or a member to an object.
  JsonValue& Push(JsonValue value);
  JsonValue& Add(std::string name, JsonValue value);

  // The member of an object with that name; null when there is none or this is no object.
  const JsonValue* Member(std::string_view name) const;
  // A value inside this one, by a path of member names and array indexes separated by
  // dots ("scroll.info", "cursor.0"); null when the path leads nowhere.
  const JsonValue* Find(std::string_view path) const;

  // The value as compact JSON on one line: {"frame":3,"cursor":[400,300]}.
  std::string Text() const;
};

// Equal values: the same type and contents; numbers by value (1 equals 1.0), objects member by
// member whatever their order.
bool operator==(const JsonValue& a, const JsonValue& b);

// Reads text as one JSON value, with white space around it allowed. False, with the reason
// in why, when the text is not exactly one value.
bool ParseJson(std::string_view text, JsonValue* value, std::string* why);
