// Hash chains over the stream the writer has seen so far (all entries of a solid stream),
// reaching back at most MaxDistance bytes. Three-byte hashes find matches of three
// bytes and more; a table of the last position of every byte pair finds length-2 matches,
// which the format can only express at a distance of 256 or less.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/writer/stream_window.h"

namespace rar_writer {

struct Match {
  uint32_t length;
  uint32_t distance;
};

class MatchFinder {
 public:
  explicit MatchFinder(const StreamWindow& window);

  // Makes position pos findable by later positions; positions go in increasing order.
  void Insert(uint32_t pos);

  // Follows the window's positions down by `shift` (see StreamWindow::Append).
  void Rebase(uint32_t shift);

  // Matches for position pos, with the data ending at end: each longer than the one before,
  // each at the nearest distance found for its length. Looks at up to `depth` chain links and
  // stops early at a match of `nice` bytes. Returns the number written to out.
  int Find(uint32_t pos, uint32_t end, int depth, uint32_t nice, Match* out, int capacity) const;

  // Length of the match between pos and pos - distance, at most limit bytes.
  uint32_t MatchLength(uint32_t pos, uint32_t distance, uint32_t limit) const;

 private:
  uint32_t Hash3(uint32_t pos) const;

  const StreamWindow& window_;
  std::vector<int64_t> head_;
  std::unique_ptr<uint32_t[]> chain_;
  std::vector<int64_t> pair_last_;
};

}  // namespace rar_writer
