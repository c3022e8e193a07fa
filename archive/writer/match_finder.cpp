#include "archive/writer/match_finder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/writer/format_tables.h"

namespace rar_writer {

namespace {
constexpr int HashBits = 17;
}

MatchFinder::MatchFinder(const StreamWindow& window)
    : window_(window),
      head_(size_t{1} << HashBits, -1),
      // Left unset: a link is only read at a position that Insert wrote, and only while
      // that position is within MaxDistance, before a later position can reuse its slot.
      // An unset table costs no page until the stream reaches it.
      chain_(std::make_unique_for_overwrite<uint32_t[]>(WindowSize)),
      pair_last_(65536, -1) {}

uint32_t MatchFinder::Hash3(uint32_t pos) const {
  const uint8_t* p = window_.Data() + pos;
  uint32_t v = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  return (v * 2654435761u) >> (32 - HashBits);
}

void MatchFinder::Insert(uint32_t pos) {
  const uint8_t* stream = window_.Data();
  const uint32_t end = window_.End();
  if (pos + 1 < end) pair_last_[uint32_t{stream[pos]} << 8 | stream[pos + 1]] = pos;
  if (pos + 2 >= end) return;
  uint32_t h = Hash3(pos);
  // A chain link holds the distance to the previous position with the same hash (0: none).
  int64_t previous = head_[h];
  uint64_t gap = previous < 0 ? 0 : pos - previous;
  chain_[pos & (WindowSize - 1)] = gap > MaxDistance ? 0 : static_cast<uint32_t>(gap);
  head_[h] = pos;
}

// Positions that fall below 0 are more than MaxDistance behind every position still to come.
void MatchFinder::Rebase(uint32_t shift) {
  if (shift == 0) return;
  for (std::vector<int64_t>* table : {&head_, &pair_last_}) {
    for (int64_t& pos : *table) pos = pos < shift ? -1 : pos - shift;
  }
}

uint32_t MatchFinder::MatchLength(uint32_t pos, uint32_t distance, uint32_t limit) const {
  const uint8_t* a = window_.Data() + pos;
  const uint8_t* b = a - distance;
  uint32_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<uint32_t>(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

int MatchFinder::Find(uint32_t pos, uint32_t end, int depth, uint32_t nice, Match* out,
                      int capacity) const {
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  int count = 0;
  uint32_t best = 1;
  if (limit < 2) return 0;
  const uint8_t* here = window_.Data() + pos;
  int64_t pair = pair_last_[uint32_t{here[0]} << 8 | here[1]];
  if (pair >= 0 && pos - pair <= 256) {
    uint32_t distance = static_cast<uint32_t>(pos - pair);
    uint32_t length = MatchLength(pos, distance, limit);
    out[count++] = {std::min<uint32_t>(length, 2), distance};
    best = 2;
  }
  if (limit < 3) return count;
  int64_t candidate = head_[Hash3(pos)];
  while (candidate >= 0 && depth-- > 0) {
    uint64_t distance = pos - candidate;
    if (distance == 0 || distance > MaxDistance) break;
    const uint8_t* there = here - distance;
    if (there[best] == here[best] && there[0] == here[0]) {
      uint32_t length = MatchLength(pos, static_cast<uint32_t>(distance), limit);
      if (length > best) {
        best = length;
        if (count < capacity) {
          out[count++] = {length, static_cast<uint32_t>(distance)};
        } else {
          out[count - 1] = {length, static_cast<uint32_t>(distance)};
        }
        if (length >= nice || length >= limit) break;
      }
    }
    uint32_t gap = chain_[candidate & (WindowSize - 1)];
    if (gap == 0) break;
    candidate -= gap;
  }
  return count;
}

}  // namespace rar_writer
