#include "archive/writer/match_finder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/writer/format_tables.h"
#include "archive/writer/hash_rows.h"
#include "archive/writer/tree_finder.h"

namespace rar_writer {

namespace {

constexpr int Hash4Bits = 17;
constexpr int Hash3Bits = 15;
constexpr int SingleProbeBits = 16;
constexpr int BucketSize = 4;

// Newest first: a bucket keeps the last BucketSize positions of its hash.
inline void PushToBucket(uint32_t* bucket, uint32_t pos) {
  for (int k = BucketSize - 1; k > 0; --k) bucket[k] = bucket[k - 1];
  bucket[0] = pos;
}
// Links to positions further back than this are counted against SearchLimits::far_depth too.
constexpr uint32_t NearReach = 0x10000;

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// The hashes of a position, from its first four bytes (`four`, loaded little-endian) and, for
// the rows, its fifth. A byte pair is its own key: the first byte low.
uint32_t PairKey(uint32_t four) {
  return four & 0xFFFF;
}

uint32_t Hash3Of(uint32_t four) {
  return ((four & 0xFFFFFF) * 2654435761u) >> (32 - Hash3Bits);
}

uint32_t Hash4Of(uint32_t four) {
  return (four * 2654435761u) >> (32 - Hash4Bits);
}

uint32_t HashSingle(const uint8_t* p) {
  return (Load32(p) * 2654435761u) >> (32 - SingleProbeBits);
}

}  // namespace

MatchFinder::MatchFinder(const StreamWindow& window, FinderKind kind)
    : window_(window), kind_(kind) {
  if (kind == FinderKind::Trees) {
    trees_ = std::make_unique<TreeFinder>(window);
    return;
  }
  if (kind == FinderKind::SingleProbe) {
    last4_.assign(size_t{BucketSize} << SingleProbeBits, None);
    return;
  }
  rows_ = std::make_unique<HashRows>();
  last4_.assign(size_t{1} << Hash4Bits, None);
  last3_.assign(size_t{1} << Hash3Bits, 0);
  pair_last_.assign(65536, 0);
}

MatchFinder::~MatchFinder() = default;

void MatchFinder::InsertSingle(uint32_t hash, uint32_t pos) {
  PushToBucket(&last4_[size_t{hash} * BucketSize], pos);
}

void MatchFinder::Insert(uint32_t pos) {
  if (trees_) return trees_->InsertRange(pos, pos + 1);
  if (kind_ == FinderKind::SingleProbe) {
    if (pos + 3 < window_.End()) InsertSingle(HashSingle(window_.Data() + pos), pos);
    return;
  }
  InsertTables(pos);
}

// Near the window's end a position goes only into the tables whose bytes it has: the loads
// of four bytes may take the byte past the data (the window's buffer always has one), which
// no table's key then depends on.
void MatchFinder::InsertTables(uint32_t pos) {
  const uint8_t* p = window_.Data() + pos;
  const uint32_t end = window_.End();
  if (pos + 1 >= end) return;
  pair_last_[PairKey(Load16(p))] = static_cast<uint16_t>(pos);
  if (pos + 2 >= end) return;
  const uint32_t four = Load32(p);
  last3_[Hash3Of(four)] = static_cast<uint16_t>(pos);
  if (pos + 3 >= end) return;
  last4_[Hash4Of(four)] = pos;
  if (pos + 4 >= end) return;
  rows_->Insert(HashRows::KeyOf(four, p[4]), pos);
}

void MatchFinder::InsertRange(uint32_t from, uint32_t to) {
  if (trees_) return trees_->InsertRange(from, to);
  if (kind_ == FinderKind::SingleProbe) {
    const uint8_t* data = window_.Data();
    const uint32_t last = std::min(to, window_.End() - std::min(window_.End(), 3u));
    for (uint32_t pos = from; pos < last; ++pos) InsertSingle(HashSingle(data + pos), pos);
    return;
  }
  // Where five bytes lie before the window's end every table takes the position, and one
  // load of four bytes serves every hash.
  const uint8_t* data = window_.Data();
  const uint32_t whole = std::min(to, window_.End() - std::min(window_.End(), 4u));
  uint32_t pos = from;
  for (; pos < whole; ++pos) {
    const uint8_t* p = data + pos;
    const uint32_t four = Load32(p);
    pair_last_[PairKey(four)] = static_cast<uint16_t>(pos);
    last3_[Hash3Of(four)] = static_cast<uint16_t>(pos);
    last4_[Hash4Of(four)] = pos;
    rows_->Insert(HashRows::KeyOf(four, p[4]), pos);
  }
  for (; pos < to; ++pos) InsertTables(pos);
}

// Positions that fall below 0 are more than MaxDistance behind every position still to come.
void MatchFinder::Rebase(uint32_t shift) {
  if (shift == 0) return;
  if (trees_) return trees_->Rebase(shift);
  // The tables of 16-bit positions need nothing: shifts are multiples of 2^16.
  for (uint32_t& pos : last4_) pos = pos == None || pos < shift ? None : pos - shift;
  if (rows_) rows_->Rebase(shift);
}

int MatchFinder::Find(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out,
                      int capacity) const {
  if (kind_ == FinderKind::SingleProbe) return capacity > 0 ? FindSingle(pos, end, out) : 0;
  return FindInTables(pos, end, limits, out, capacity);
}

// The positions the table's bucket holds for this hash whose first four bytes are these: the
// longer match, the nearer one of two as long.
int MatchFinder::FindSingle(uint32_t pos, uint32_t end, Match* out) const {
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  if (limit < 4) return 0;
  const uint8_t* here = window_.Data() + pos;
  const uint32_t first = Load32(here);
  const uint32_t* bucket = &last4_[size_t{HashSingle(here)} * BucketSize];
  int count = 0;
  for (int k = 0; k < BucketSize; ++k) {
    const uint32_t candidate = bucket[k];
    if (candidate == None || pos - candidate > MaxDistance) break;
    if (Load32(window_.Data() + candidate) != first) continue;
    const uint32_t distance = pos - candidate;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (count == 0 || length > out->length) {
      *out = {length, distance};
      count = 1;
    }
  }
  return count;
}

int MatchFinder::FindInTables(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out,
                              int capacity) const {
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  if (limit < 2) return 0;
  int count = 0;
  uint32_t best = std::max<uint32_t>(1, limits.longer_than);
  if (best >= limit) return 0;
  auto record = [&](uint32_t length, uint32_t distance) {
    best = length;
    if (count < capacity) {
      out[count++] = {length, distance};
    } else {
      out[count - 1] = {length, distance};
    }
  };
  const uint8_t* here = window_.Data() + pos;
  // Distances back to the window's first byte can be taken.
  const uint32_t reach = std::min(pos - window_.Begin(), MaxDistance);
  const uint16_t pair_distance = static_cast<uint16_t>(pos - pair_last_[PairKey(Load16(here))]);
  if (best < 2 && pair_distance != 0 && pair_distance <= std::min(PairReach, reach) &&
      Load16(here - pair_distance) == Load16(here)) {
    record(2, pair_distance);
  }
  if (limit < 3) return count;
  const uint32_t first = Load32(here);
  const uint16_t near_distance = static_cast<uint16_t>(pos - last3_[Hash3Of(first)]);
  if (near_distance != 0 && near_distance < ThreeByteReach && near_distance <= reach) {
    const uint32_t distance = near_distance;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (length >= 3 && length > best) record(length, distance);
    if (best >= limits.nice || best >= limit) return count;
  }
  if (limit < 4) return count;
  const uint32_t near4 = last4_[Hash4Of(first)];
  if (near4 != None && pos - near4 <= MaxDistance && Load32(window_.Data() + near4) == first) {
    const uint32_t distance = pos - near4;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (length > best) record(length, distance);
    if (best >= limits.nice || best >= limit) return count;
  }
  if (limit < 5) return count;
  const HashRows::Key key = HashRows::KeyOf(first, here[4]);
  uint32_t candidates = rows_->Matching(key);
  int depth = best >= limits.good ? limits.depth / 4 : limits.depth;
  int far_links = limits.far_depth;
  // A candidate can only beat the best match so far if the four bytes ending where that match
  // ends agree as well: one comparison turns most candidates away.
  uint32_t tail = best >= 3 ? best - 3 : 0;
  uint32_t tail_bytes = Load32(here + tail);
  // Newest first, so by distance: the first entry out of reach (or empty) ends the walk.
  for (; candidates != 0 && depth-- > 0; candidates &= candidates - 1) {
    const uint32_t candidate = rows_->Position(key, __builtin_ctz(candidates));
    // None, the mark of an empty entry, lies beyond every position.
    if (candidate >= pos || pos - candidate > MaxDistance) break;
    const uint32_t distance = pos - candidate;
    if (distance > NearReach && far_links-- <= 0) break;
    const uint8_t* there = here - distance;
    if (Load32(there + tail) != tail_bytes || Load32(there) != first) continue;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (length <= best) continue;
    const bool was_good = best >= limits.good;
    record(length, distance);
    if (length >= limits.nice || length >= limit) break;
    if (!was_good && length >= limits.good) depth /= 4;
    tail = best - 3;
    tail_bytes = Load32(here + tail);
  }
  return count;
}

}  // namespace rar_writer
