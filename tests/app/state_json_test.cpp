// The JSON of a scripted run: the state printed on one line in the order built, its zoom as
// the float's own digits, values read from `expect` lines with the reason when they are not
// JSON, compared by value and searched by path.
#include "app/state_json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <vector>

namespace {

// Reads text that must be JSON. A failure is recorded with its reason, but the test goes on with
// whatever value is there.
StateJson Parse(const char* text) {
  StateJson value;
  std::string why;
  EXPECT_TRUE(ParseJson(text, &value, &why)) << text << ": " << why;
  return value;
}

TEST(StateJsonTest, PrintsCompactlyInTheOrderBuilt) {
  StateJson state = StateJson::object();
  state["frame"] = 3;
  state["cursor"] = StateJson::array({400, -1});
  state["name"] = "a \"b\"\\\n\x01";
  state["picture"] = nullptr;
  state["paused"] = false;
  state["empty"] = StateJson::object();
  EXPECT_EQ(state.dump(),
            "{\"frame\":3,\"cursor\":[400,-1],\"name\":\"a \\\"b\\\"\\\\\\n\\u0001\","
            "\"picture\":null,\"paused\":false,\"empty\":{}}");
}

// Widened to a double, 0.8f would print as 0.800000011920929. The digits must be the float's own,
// so that an expect line can be written with what the state printed and still compare equal.
TEST(StateJsonTest, FloatsPrintTheShortestDigitsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{1.0f, "1"}, Case{0.8f, "0.8"}, Case{0.64f, "0.64"},
                        Case{1.25f, "1.25"}, Case{0.085899346f, "0.085899346"}}) {
    StateJson value = ShortestFloat(c.value);
    EXPECT_EQ(value.dump(), c.text);
    EXPECT_TRUE(SameJson(Parse(c.text), value)) << c.text;
  }
}

// Every zoom the pictures screen can reach (x0.8 while above 0.1, x1.25 while below 5, each
// step rounded to a float) prints as the float's shortest digits.
TEST(StateJsonTest, EveryReachableZoomPrintsItsShortestDigits) {
  // Walks all zooms from 1.0, with the set as the record of those done. Without it the walk would
  // not end, since 1.0 leads to 0.8 and 0.8 leads back to about 1.0.
  std::set<float> zooms;
  std::vector<float> next{1.0f};
  while (!next.empty()) {
    float zoom = next.back();
    next.pop_back();
    if (!zooms.insert(zoom).second) continue;
    // The product is taken in double and rounded once to float; other rounding would reach other
    // floats.
    if (zoom > 0.1) next.push_back(static_cast<float>(double{zoom} * 0.8));
    if (zoom < 5.0) next.push_back(static_cast<float>(double{zoom} * 1.25));
  }
  // Exact steps would give just 20 zooms: 1.0, eleven below it (0.8 to the 11th is about 0.086)
  // and eight above (1.25 to the 8th is about 5.96). More than 20 means that the walk also met the
  // neighbours that rounding makes.
  EXPECT_GT(zooms.size(), 20u);
  for (float zoom : zooms) {
    char digits[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same float.
    // It adds no closing zero, so the string is built from the range.
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, zoom);
    ASSERT_EQ(error, std::errc());
    EXPECT_EQ(ShortestFloat(zoom).dump(), std::string(digits, end));
  }
}

// Numbers compare by value whether written whole or with a fraction, and the order of members does
// not matter, also inside arrays. The order of array elements does, and values of different kinds
// differ, so 0 is not false.
TEST(StateJsonTest, ComparesByValue) {
  EXPECT_TRUE(SameJson(Parse("1"), Parse("1.0")));
  EXPECT_TRUE(SameJson(Parse("[400, 300]"), Parse("[400,300]")));
  EXPECT_TRUE(SameJson(Parse("{\"a\": 1, \"b\": 2}"), Parse("{\"b\":2,\"a\":1}")));
  EXPECT_TRUE(SameJson(Parse("[{\"a\": 1, \"b\": [2]}]"), Parse("[{\"b\":[2.0],\"a\":1}]")));
  EXPECT_TRUE(SameJson(Parse("\"\\u00e9\\ud83d\\ude00\""), StateJson("\xc3\xa9\xf0\x9f\x98\x80")));
  EXPECT_FALSE(SameJson(Parse("[1, 2]"), Parse("[2, 1]")));
  EXPECT_FALSE(SameJson(Parse("{\"a\": 1}"), Parse("{\"a\": 1, \"b\": 2}")));
  EXPECT_FALSE(SameJson(Parse("0"), Parse("false")));
  EXPECT_FALSE(SameJson(Parse("null"), Parse("0")));
  EXPECT_FALSE(SameJson(Parse("\"1\""), Parse("1")));
}

TEST(StateJsonTest, SaysWhyTextIsNotOneValue) {
  struct Case {
    const char* text;
    const char* why;
  };
  // An unexpected word is named by its first character, so "tru" gives 't'. Text that ends where a
  // value is due is missing one, and anything after a complete value is refused, as in "1 2".
  const Case cases[] = {
      {"", "a value is missing"},
      {" ", "a value is missing"},
      {"[1,", "a value is missing"},
      {"five", "unexpected 'f'"},
      {"[1, tru]", "unexpected 't'"},
      {"[1 2]", "unexpected '2'"},
      {"{\"a\" 1}", "unexpected '1'"},
      {"{a: 1}", "unexpected 'a'"},
      {"1 2", "unexpected '2'"},
      {"[]]", "unexpected ']'"},
      {"+1", "unexpected '+'"},
      {"NaN", "unexpected 'N'"},
      {"\"open", "a string without its closing quote"},
      {"\"a b\\x\"", "a string with a character or escape JSON refuses"},
      {"\"\\ud800\"", "a string with a character or escape JSON refuses"},
      {"\"a\nb\"", "a string with a character or escape JSON refuses"},
      {"1e999", "a number too large"},
  };
  for (const Case& c : cases) {
    StateJson value;
    std::string why;
    EXPECT_FALSE(ParseJson(c.text, &value, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(StateJsonTest, FindsByPath) {
  StateJson state = Parse("{\"cursor\":[400,300],\"scroll\":{\"info\":7},\"a.b\":1}");
  // Stops the test on null, because the next line dereferences the same lookup.
  ASSERT_NE(FindJson(state, "cursor.1"), nullptr);
  EXPECT_EQ(*FindJson(state, "cursor.1"), 300);
  EXPECT_EQ(*FindJson(state, "scroll.info"), 7);
  // The result points into the state itself and is not a copy.
  EXPECT_EQ(FindJson(state, "scroll"), &state["scroll"]);
  // Null is the answer for an index past the end or not a plain number, for a step into a number,
  // and for an empty path or last part.
  for (const char* missing : {"cursor.2", "cursor.x", "cursor.-1", "scroll.about", "nothing",
                              "scroll.info.x", "", "cursor."}) {
    EXPECT_EQ(FindJson(state, missing), nullptr) << missing;
  }
}

}  // namespace
