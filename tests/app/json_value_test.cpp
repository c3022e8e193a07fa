// The JSON values of the scripted run's state: printed on one line, read back, compared by
// value, and searched by path.
#include "app/json_value.h"

#include <gtest/gtest.h>

namespace {

// Members print in the order they were added, with no sorting and no spaces between tokens, so the
// whole text can be compared exactly.
TEST(JsonValueTest, PrintsCompactlyInTheOrderBuilt) {
  JsonValue state = JsonValue::Object();
  state.Add("frame", JsonValue::Integer(3));
  state.Add("cursor",
            JsonValue::Array().Push(JsonValue::Integer(400)).Push(JsonValue::Integer(-1)));
  state.Add("name", JsonValue::String("a \"b\"\\\n\x01"));
  state.Add("picture", JsonValue::Null());
  state.Add("paused", JsonValue::Bool(false));
  state.Add("empty", JsonValue::Object());
  EXPECT_EQ(state.Text(),
            "{\"frame\":3,\"cursor\":[400,-1],\"name\":\"a \\\"b\\\"\\\\\\n\\u0001\","
            "\"picture\":null,\"paused\":false,\"empty\":{}}");
}

TEST(JsonValueTest, FloatsPrintTheShortestDigitsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  // 0.8f widened to double is about 0.800000012, so printing it with a double's digits would fail
  // here; 0.085899346f does need all eight of its digits.
  for (const Case& c : {Case{1.0f, "1"}, Case{0.8f, "0.8"}, Case{0.64f, "0.64"},
                        Case{1.25f, "1.25"}, Case{0.085899346f, "0.085899346"}}) {
    JsonValue value = JsonValue::Float(c.value);
    EXPECT_EQ(value.Text(), c.text);
    JsonValue parsed;
    ASSERT_TRUE(ParseJson(c.text, &parsed, nullptr));
    EXPECT_EQ(parsed, value) << c.text;
  }
}

TEST(JsonValueTest, ReadsWhatItPrints) {
  JsonValue state = JsonValue::Object();
  state.Add("s", JsonValue::String("tab\there \xc3\xa9"));
  state.Add("list", JsonValue::Array().Push(JsonValue::Bool(true)).Push(JsonValue::Null()));
  JsonValue parsed;
  std::string why;
  ASSERT_TRUE(ParseJson(state.Text(), &parsed, &why)) << why;
  EXPECT_EQ(parsed, state);
  EXPECT_EQ(parsed.Text(), state.Text());
}

TEST(JsonValueTest, ComparesByValue) {
  auto parse = [](const char* text) {
    JsonValue value;
    EXPECT_TRUE(ParseJson(text, &value, nullptr)) << text;
    return value;
  };
  EXPECT_EQ(parse("1"), parse("1.0"));
  EXPECT_EQ(parse("[400, 300]"), parse("[400,300]"));
  // Member order does not count in an object, while the order of elements in an array does, as [1,
  // 2] against [2, 1] shows below.
  EXPECT_EQ(parse("{\"a\": 1, \"b\": 2}"), parse("{\"b\":2,\"a\":1}"));
  EXPECT_EQ(parse("\"\\u00e9\\ud83d\\ude00\""), JsonValue::String("\xc3\xa9\xf0\x9f\x98\x80"));
  EXPECT_FALSE(parse("[1, 2]") == parse("[2, 1]"));
  EXPECT_FALSE(parse("{\"a\": 1}") == parse("{\"a\": 1, \"b\": 2}"));
  EXPECT_FALSE(parse("0") == parse("false"));
  EXPECT_FALSE(parse("null") == parse("0"));
  EXPECT_FALSE(parse("\"1\"") == parse("1"));
}

TEST(JsonValueTest, RefusesWhatIsNotOneValue) {
  for (const char* text :
       {"", " ", "[1,", "[1 2]", "{\"a\" 1}", "{a: 1}", "\"open", "1 2", "tru", "nul", "-", "1e999",
        "\"\\x\"", "\"\\ud800\"", "[]]", "\"a\nb\"", "+1", "NaN"}) {
    JsonValue value;
    std::string why;
    EXPECT_FALSE(ParseJson(text, &value, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  // These 100 nested arrays are balanced, so only their depth can be the reason for the refusal.
  std::string deep(100, '[');
  JsonValue value;
  EXPECT_FALSE(ParseJson(deep + std::string(100, ']'), &value, nullptr));
}

TEST(JsonValueTest, FindsByPath) {
  JsonValue state;
  ASSERT_TRUE(
      ParseJson("{\"cursor\":[400,300],\"scroll\":{\"info\":7},\"a.b\":1}", &state, nullptr));
  ASSERT_NE(state.Find("cursor.1"), nullptr);
  EXPECT_EQ(*state.Find("cursor.1"), JsonValue::Integer(300));
  EXPECT_EQ(*state.Find("scroll.info"), JsonValue::Integer(7));
  EXPECT_EQ(*state.Find("scroll"), *state.Member("scroll"));
  // A path that runs past the end, goes below a number or has an empty step gives null, and the
  // empty path does not mean the root.
  for (const char* missing : {"cursor.2", "cursor.x", "cursor.-1", "scroll.about", "nothing",
                              "scroll.info.x", "", "cursor."}) {
    EXPECT_EQ(state.Find(missing), nullptr) << missing;
  }
}

}  // namespace
