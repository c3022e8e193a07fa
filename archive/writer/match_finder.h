// The tables of earlier positions the parsers search: over the stream the writer has seen so
// far (all entries of a solid stream), reaching back at most MaxDistance bytes.
//
// Matches of five bytes and more are found in rows of the last 16 positions that share a hash
// of their first five bytes (hash_rows.h): one row's candidates are known at once, so their
// cache misses in a 1 MiB window overlap, where a hash chain meets one miss in its link table
// and another in the window per link, one after the other. Shorter matches come from the last
// position seen of each 4-byte hash, of each 3-byte hash (taken only within 0x2000 bytes:
// further away the format adds a byte to a new match's length, so three bytes cannot be
// expressed), and of every byte pair (the format expresses length-2 matches only at a
// distance of 256 or less).
//
// The fastest level looks in one place only: a table that holds, for each hash of four bytes,
// the last four positions that had it, side by side in one bucket. Every position costs one
// hash and a shift of its bucket, every search one bucket, and no links are followed. (Two
// positions a bucket gave archives of machine code and of repetitive words 1 to 2 % larger,
// larger than gzip -6 writes; a table of 2^17 buckets of two was no better than 2^16 of four.)
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/writer/match.h"
#include "archive/writer/stream_window.h"

namespace rar_writer {

// How hard Find looks: at most `depth` candidates of the 5-byte row, a quarter of them once a
// match of `good` bytes is in hand, and no further once one of `nice` bytes is. Of the
// candidates, at most `far_depth` lie further back than 64 KiB.
struct SearchLimits {
  int depth;
  uint32_t good;
  uint32_t nice;
  int far_depth;
  uint32_t longer_than;  // only matches longer than this are wanted
};

enum class FinderKind : uint8_t {
  Rows,         // rows of 5-byte hashes beside tables of the last 4-byte, 3-byte hash and pair
  SingleProbe,  // the last position of each 4-byte hash, nothing else
  Trees,        // binary trees of 4-byte hashes beside tables of the last 3-byte hash and pair
};

class HashRows;
class TreeFinder;

class MatchFinder {
 public:
  MatchFinder(const StreamWindow& window, FinderKind kind);
  ~MatchFinder();

  // The trees, for a finder of FinderKind::Trees (nullptr otherwise), which find and insert
  // in one walk; Insert, InsertRange and Rebase go to them as well.
  TreeFinder* Trees() const { return trees_.get(); }

  // Makes position pos findable by later positions; positions go in increasing order.
  void Insert(uint32_t pos);
  // Insert for every position in [from, to), in one call.
  void InsertRange(uint32_t from, uint32_t to);

  // Follows the window's positions down by `shift` (see StreamWindow::Append).
  void Rebase(uint32_t shift);

  // Matches for position pos, with the data ending at end: each longer than the one before,
  // each at the nearest distance found for its length. Returns the number written to out.
  int Find(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out, int capacity) const;

  // Length of the match between pos and pos - distance, at most limit bytes. Inline: the
  // parsers call it for every recent distance at every position.
  uint32_t MatchLength(uint32_t pos, uint32_t distance, uint32_t limit) const {
    const uint8_t* a = window_.Data() + pos;
    return ExtendMatch(a, a - distance, 0, limit);
  }

 private:
  static constexpr uint32_t None = 0xFFFFFFFF;

  void InsertTables(uint32_t pos);
  void InsertSingle(uint32_t hash, uint32_t pos);
  int FindInTables(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out,
                   int capacity) const;
  int FindSingle(uint32_t pos, uint32_t end, Match* out) const;

  const StreamWindow& window_;
  const FinderKind kind_;
  std::vector<uint32_t> last4_;
  // The low 16 bits of a position: the tables of near matches need no more, as a distance
  // within their reach is the same taken modulo 2^16, and half the size keeps more of the
  // tables in the cache. An entry whose position lies further back than its 16 bits say
  // yields a wrong distance, which the comparison of the bytes there turns away (or a right
  // match at that distance).
  std::vector<uint16_t> last3_;
  std::vector<uint16_t> pair_last_;
  std::unique_ptr<HashRows> rows_;
  std::unique_ptr<TreeFinder> trees_;
};

}  // namespace rar_writer
