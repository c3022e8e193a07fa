#include "archive/writer/match_finder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/writer/format_tables.h"

namespace rar_writer {

namespace {

constexpr int Hash4Bits = 17;
constexpr int Hash3Bits = 15;
constexpr int Hash5Bits = 17;
constexpr int SingleProbeBits = 16;
constexpr int BucketSize = 4;

// Newest first: a bucket keeps the last BucketSize positions of its hash.
inline void PushToBucket(uint32_t* bucket, uint32_t pos) {
  for (int k = BucketSize - 1; k > 0; --k) bucket[k] = bucket[k - 1];
  bucket[0] = pos;
}
// Links to positions further back than this are counted against SearchLimits::far_depth too.
constexpr uint32_t NearReach = 0x10000;
// Beyond this distance a new match needs four bytes (see NewMatchBonus).
constexpr uint32_t ThreeByteReach = 0x2000;

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t Hash4(const uint8_t* p) {
  return (Load32(p) * 2654435761u) >> (32 - Hash4Bits);
}

uint32_t Hash5(const uint8_t* p) {
  const uint64_t v = Load32(p) | uint64_t{p[4]} << 32;
  return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15u) >> (64 - Hash5Bits));
}

uint32_t HashSingle(const uint8_t* p) {
  return (Load32(p) * 2654435761u) >> (32 - SingleProbeBits);
}

uint32_t Hash3(const uint8_t* p) {
  return ((Load32(p) & 0xFFFFFF) * 2654435761u) >> (32 - Hash3Bits);
}

}  // namespace

MatchFinder::MatchFinder(const StreamWindow& window, FinderKind kind)
    : window_(window), kind_(kind) {
  if (kind == FinderKind::SingleProbe) {
    last4_.assign(size_t{BucketSize} << SingleProbeBits, None);
    return;
  }
  head5_.assign(size_t{1} << Hash5Bits, None);
  last4_.assign(size_t{1} << Hash4Bits, None);
  last3_.assign(size_t{1} << Hash3Bits, None);
  pair_last_.assign(65536, None);
  // Left unset: a link is only read at a position that Insert wrote, and only while that
  // position is within MaxDistance, before a later position can reuse its slot. An unset
  // table costs no page until the stream reaches it.
  chain_ = std::make_unique_for_overwrite<uint32_t[]>(WindowSize);
}

void MatchFinder::InsertSingle(uint32_t hash, uint32_t pos) {
  PushToBucket(&last4_[size_t{hash} * BucketSize], pos);
}

void MatchFinder::Insert(uint32_t pos) {
  if (kind_ == FinderKind::SingleProbe) {
    if (pos + 3 < window_.End()) InsertSingle(HashSingle(window_.Data() + pos), pos);
    return;
  }
  InsertChained(pos);
}

// Hash3 loads four bytes and keeps three: the window's buffer always has a byte past the data.
void MatchFinder::InsertChained(uint32_t pos) {
  const uint8_t* p = window_.Data() + pos;
  const uint32_t end = window_.End();
  if (pos + 1 >= end) return;
  pair_last_[uint32_t{p[0]} << 8 | p[1]] = pos;
  if (pos + 2 >= end) return;
  last3_[Hash3(p)] = pos;
  if (pos + 3 >= end) return;
  last4_[Hash4(p)] = pos;
  if (pos + 4 >= end) return;
  const uint32_t h = Hash5(p);
  // A chain link holds the distance to the previous position with the same hash (0: none).
  const uint32_t previous = head5_[h];
  const uint32_t gap = previous == None ? 0 : pos - previous;
  chain_[pos & (WindowSize - 1)] = gap > MaxDistance ? 0 : gap;
  head5_[h] = pos;
}

void MatchFinder::InsertRange(uint32_t from, uint32_t to) {
  if (kind_ == FinderKind::SingleProbe) {
    const uint8_t* data = window_.Data();
    const uint32_t last = std::min(to, window_.End() - std::min(window_.End(), 3u));
    for (uint32_t pos = from; pos < last; ++pos) InsertSingle(HashSingle(data + pos), pos);
    return;
  }
  for (uint32_t pos = from; pos < to; ++pos) InsertChained(pos);
}

// Positions that fall below 0 are more than MaxDistance behind every position still to come.
void MatchFinder::Rebase(uint32_t shift) {
  if (shift == 0) return;
  for (std::vector<uint32_t>* table : {&head5_, &last4_, &last3_, &pair_last_}) {
    for (uint32_t& pos : *table) pos = pos == None || pos < shift ? None : pos - shift;
  }
}

int MatchFinder::Find(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out,
                      int capacity) const {
  if (kind_ == FinderKind::SingleProbe) return capacity > 0 ? FindSingle(pos, end, out) : 0;
  return FindChained(pos, end, limits, out, capacity);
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

int MatchFinder::FindChained(uint32_t pos, uint32_t end, const SearchLimits& limits, Match* out,
                             int capacity) const {
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  if (limit < 2) return 0;
  int count = 0;
  uint32_t best = 1;
  auto record = [&](uint32_t length, uint32_t distance) {
    best = length;
    if (count < capacity) {
      out[count++] = {length, distance};
    } else {
      out[count - 1] = {length, distance};
    }
  };
  const uint8_t* here = window_.Data() + pos;
  const uint32_t pair = pair_last_[uint32_t{here[0]} << 8 | here[1]];
  if (pair != None && pos - pair <= 256) {
    const uint32_t distance = pos - pair;
    record(std::min<uint32_t>(MatchLength(pos, distance, limit), 2), distance);
  }
  if (limit < 3) return count;
  const uint32_t near = last3_[Hash3(here)];
  if (near != None && pos - near < ThreeByteReach) {
    const uint32_t distance = pos - near;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (length >= 3) record(length, distance);
    if (best >= limits.nice || best >= limit) return count;
  }
  if (limit < 4) return count;
  const uint32_t first = Load32(here);
  const uint32_t near4 = last4_[Hash4(here)];
  if (near4 != None && pos - near4 <= MaxDistance && Load32(window_.Data() + near4) == first) {
    const uint32_t distance = pos - near4;
    const uint32_t length = MatchLength(pos, distance, limit);
    if (length > best) record(length, distance);
    if (best >= limits.nice || best >= limit) return count;
  }
  if (limit < 5) return count;
  uint32_t candidate = head5_[Hash5(here)];
  int depth = best >= limits.good ? limits.depth / 4 : limits.depth;
  int far_links = limits.far_depth;
  while (candidate != None && depth-- > 0) {
    const uint32_t distance = pos - candidate;
    if (distance == 0 || distance > MaxDistance) break;
    if (distance > NearReach && far_links-- <= 0) break;
    const uint8_t* there = here - distance;
    if (there[best] == here[best] && Load32(there) == first) {
      const uint32_t length = MatchLength(pos, distance, limit);
      if (length > best) {
        const bool was_good = best >= limits.good;
        record(length, distance);
        if (length >= limits.nice || length >= limit) break;
        if (!was_good && length >= limits.good) depth /= 4;
      }
    }
    const uint32_t gap = chain_[candidate & (WindowSize - 1)];
    if (gap == 0) break;
    candidate -= gap;
  }
  return count;
}

}  // namespace rar_writer
