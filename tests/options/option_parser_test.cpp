// The command-line rules both programs share, read against a small table: each case's words
// as the parser hands them over ("=" before an option's value, "@" before an operand) and the
// first fault.
#include "options/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Row order matters: Read turns a word's option index back into a name through this table, and the
// fault cases expect rows 0, 1 and 2 by number.
constexpr OptionSpec Table[] = {
    {"--output", "-o", true},
    {"--solid", nullptr, false},
    {"--help", "-h", false},
};

// The table's long name is printed whichever form was given, so "-o x" and "--output=x" both read
// "--output=x". Each word adds at least its mark, so an empty operand still shows: "-" and "" give
// "@- @".
std::string Read(const ParsedWords& parsed) {
  std::string text;
  for (const CommandWord& word : parsed.words) {
    if (!text.empty()) text += ' ';
    // A negative index marks an operand and must be tested before the table is indexed.
    text +=
        word.option < 0 ? "@" + word.text : std::string(Table[word.option].name) + "=" + word.text;
  }
  return text;
}

TEST(OptionParser, ReadsTheWordsInTheirOrder) {
  struct Case {
    std::vector<const char*> words;
    const char* read;
  };
  // A value option takes the next word even if it looks like an option; after "--" every word is
  // an operand.
  const Case cases[] = {
      {{}, ""},
      {{"a", "--solid", "b"}, "@a --solid= @b"},
      {{"--output", "x", "a"}, "--output=x @a"},
      {{"--output=x"}, "--output=x"},
      {{"--output="}, "--output="},
      {{"--output=a=b"}, "--output=a=b"},
      {{"-o", "-"}, "--output=-"},
      {{"-o", "--solid"}, "--output=--solid"},
      {{"-", ""}, "@- @"},
      {{"--", "--solid", "-o"}, "@--solid @-o"},
      {{"-h", "--help"}, "--help= --help="},
      {{"--output", "a", "--output", "b"}, "--output=a --output=b"},
  };
  for (const Case& c : cases) {
    ParsedWords parsed = ParseOptionWords(Table, static_cast<int>(c.words.size()), c.words.data());
    EXPECT_EQ(parsed.fault, OptionFault::None) << c.read;
    EXPECT_EQ(Read(parsed), c.read);
  }
}

TEST(OptionParser, StopsAtTheFirstFaultAndNamesTheOptionAsWritten) {
  struct Case {
    std::vector<const char*> words;
    OptionFault fault;
    const char* name;
    // Table row of the faulty option, or -1 when no row matches, as for "-o=x", where a short form
    // is not split at "=".
    int row;
    // Words read before the fault are kept; "--also", after it, adds nothing.
    const char* readBefore;
  };
  using F = OptionFault;
  const Case cases[] = {
      {{"a", "--frob", "--also"}, F::Unknown, "--frob", -1, "@a"},
      {{"--frob=1"}, F::Unknown, "--frob", -1, ""},
      {{"-q"}, F::Unknown, "-q", -1, ""},
      {{"-o=x"}, F::Unknown, "-o=x", -1, ""},
      {{"--solid", "-o"}, F::MissingValue, "-o", 0, "--solid="},
      {{"--output"}, F::MissingValue, "--output", 0, ""},
      {{"--solid=yes", "-q"}, F::UnwantedValue, "--solid", 1, ""},
      {{"--help="}, F::UnwantedValue, "--help", 2, ""},
  };
  for (const Case& c : cases) {
    ParsedWords parsed = ParseOptionWords(Table, static_cast<int>(c.words.size()), c.words.data());
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parsed.fault, c.fault);
    EXPECT_EQ(parsed.faultName, c.name);
    EXPECT_EQ(parsed.faultOption, c.row);
    EXPECT_EQ(Read(parsed), c.readBefore);
  }
}

}  // namespace
