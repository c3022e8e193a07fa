// The JSON of a scripted run: the viewer's state as it prints it, and the values `expect`
// lines compare with it. Objects keep their members in the order added, so the printed state
// always lists its keys in the same order; dump() prints it compactly on one line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using StateJson = nlohmann::ordered_json;

// A 32-bit float as its shortest decimal form that reads back as the same float: 0.8f is
// 0.8, not 0.800000011920929, and 1.0f is 1, so that a script can write the number it means.
StateJson ShortestFloat(float value);

// A value inside another, by a path of member names and array indexes separated by dots
// ("scroll.info", "cursor.0"); null when the path leads nowhere.
const StateJson* FindJson(const StateJson& value, std::string_view path);

// Equal values: the same type and contents; numbers by value (1 equals 1.0), objects member
// by member whatever their order.
bool SameJson(const StateJson& a, const StateJson& b);

// Reads text as one JSON value, with white space around it allowed. False, with the reason
// in why, when the text is not exactly one value.
bool ParseJson(std::string_view text, StateJson* value, std::string* why);
