// The match trees of the best method: the walks of a run of neighbouring positions take turns,
// and must report what one walk per position reports, leaving the same trees behind. Each
// input makes the runs meet a different case: positions of one tree (a run of one byte),
// short and long repeats, matches past the bytes that order the trees, and data with few
// matches. Every reported match must be real: its bytes equal, each longer than the one
// before.
#include "archive/writer/tree_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/writer/match.h"
#include "archive/writer/stream_window.h"
#include "tests/support/noise.h"

namespace {

using rar_writer::Match;
using rar_writer::StreamWindow;
using rar_writer::TreeFinder;
using rar_writer::TreeRun;

constexpr int Capacity = 24;

std::vector<uint8_t> RepeatedWords(size_t size) {
  const char* words[] = {"tree ", "walk ", "node ", "match ", "the\n", "run ", "a "};
  std::vector<uint8_t> data;
  for (Noise noise(26); data.size() < size;) {
    const char* word = words[noise.Next() % 7];
    data.insert(data.end(), word, word + std::char_traits<char>::length(word));
  }
  data.resize(size);
  return data;
}

std::vector<uint8_t> OneByte(size_t size) {
  return std::vector<uint8_t>(size, 'a');
}

// Random stretches copied again further on: matches of a few hundred bytes, past the bytes
// that order the trees.
std::vector<uint8_t> LongRepeats(size_t size) {
  std::vector<uint8_t> data;
  Noise noise(7);
  while (data.size() < size) {
    if (data.size() > 1000 && noise.Next() % 2 == 0) {
      const size_t length = 100 + noise.Next() % 400;
      const size_t from = noise.Next() % (data.size() - length);
      for (size_t i = 0; i < length; ++i) data.push_back(data[from + i]);
    } else {
      for (int i = 0; i < 200; ++i) data.push_back(static_cast<uint8_t>(noise.Next()));
    }
  }
  data.resize(size);
  return data;
}

std::vector<uint8_t> FewMatches(size_t size) {
  std::vector<uint8_t> data(size);
  Noise noise(3);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(noise.Next() % 16);
  return data;
}

// The matches of every position, found one position at a time or in runs of TreeRun.
std::vector<std::vector<Match>> FindAll(const std::vector<uint8_t>& data, bool in_runs) {
  StreamWindow window;
  window.Append(data.data(), static_cast<uint32_t>(data.size()));
  TreeFinder trees(window);
  const uint32_t end = window.End();
  std::vector<std::vector<Match>> found(end);
  Match out[TreeRun * Capacity];
  int counts[TreeRun];
  for (uint32_t pos = 0; pos < end;) {
    const int run = in_runs ? static_cast<int>(std::min<uint32_t>(TreeRun, end - pos)) : 1;
    if (in_runs) {
      trees.FindAndInsertRun(pos, run, end, out, Capacity, counts);
    } else {
      counts[0] = trees.FindAndInsert(pos, end, out, Capacity);
    }
    for (int k = 0; k < run; ++k, ++pos) {
      found[pos].assign(out + k * Capacity, out + k * Capacity + counts[k]);
    }
  }
  return found;
}

TEST(TreeFinder, RunsOfWalksFindWhatOneWalkAPositionFinds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"repeated words", RepeatedWords(200000)},
      {"one byte", OneByte(5000)},
      {"long repeats", LongRepeats(200000)},
      {"few matches", FewMatches(100000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<Match>> alone = FindAll(c.data, false);
    const std::vector<std::vector<Match>> in_runs = FindAll(c.data, true);
    ASSERT_EQ(alone.size(), in_runs.size());
    size_t matches = 0;
    for (uint32_t pos = 0; pos < alone.size(); ++pos) {
      ASSERT_EQ(alone[pos].size(), in_runs[pos].size()) << "at " << pos;
      uint32_t longest = 0;
      for (size_t m = 0; m < alone[pos].size(); ++m) {
        const Match a = alone[pos][m], b = in_runs[pos][m];
        ASSERT_EQ(a.length, b.length) << "at " << pos;
        ASSERT_EQ(a.distance, b.distance) << "at " << pos;
        ASSERT_GT(a.length, longest) << "at " << pos;
        ASSERT_LE(a.distance, pos) << "at " << pos;
        ASSERT_LE(pos + a.length, c.data.size()) << "at " << pos;
        ASSERT_TRUE(std::equal(c.data.begin() + pos, c.data.begin() + pos + a.length,
                               c.data.begin() + (pos - a.distance)))
            << "at " << pos;
        longest = a.length;
      }
      matches += alone[pos].size();
    }
    EXPECT_GT(matches, c.data.size() / 10);
  }
}

}  // namespace
