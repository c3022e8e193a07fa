#include "archive/writer/tree_finder.h"

#include <algorithm>
#include <cstring>

#include "archive/writer/format_tables.h"

namespace rar_writer {

namespace {

constexpr int RootBits = 17;
constexpr int Hash3Bits = 15;
// A link that leads nowhere: added to any distance it passes MaxDistance.
constexpr uint32_t NoLink = WindowSize;
constexpr int SmallerSide = 0;
constexpr int LargerSide = 1;

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t PairKey(const uint8_t* p) {
  return p[0] | uint32_t{p[1]} << 8;
}

uint32_t Hash3Of(const uint8_t* p) {
  return ((Load32(p) & 0xFFFFFF) * 2654435761u) >> (32 - Hash3Bits);
}

uint32_t RootOf(const uint8_t* p) {
  return (Load32(p) * 2654435761u) >> (32 - RootBits);
}

}  // namespace

// Matches found so far for one position: each longer than the one before. When `capacity` is
// reached, a longer match takes the last place.
struct TreeFinder::Reports {
  Match* out;
  int capacity;
  int count = 0;
  uint32_t best = 1;

  void Record(uint32_t length, uint32_t distance) {
    best = length;
    if (count < capacity) {
      out[count++] = {length, distance};
    } else if (count > 0) {
      out[count - 1] = {length, distance};
    }
  }
};

TreeFinder::TreeFinder(const StreamWindow& window) : window_(window) {
  roots_.assign(size_t{1} << RootBits, None);
  last3_.assign(size_t{1} << Hash3Bits, None);
  pair_last_.assign(65536, None);
  // Left unset: a node's links are read only while it lies within MaxDistance, and its
  // insertion wrote them. An unset table costs no page until the stream reaches it.
  links_ = std::make_unique_for_overwrite<uint32_t[]>(2 * size_t{WindowSize});
}

// A child further than MaxDistance from its parent is further from every later position too.
void TreeFinder::SetChild(uint32_t node, int side, uint32_t child) {
  const uint32_t distance = node - child;
  Link(node, side) = distance > MaxDistance ? NoLink : distance;
}

void TreeFinder::InsertShort(uint32_t pos) {
  const uint32_t end = window_.End();
  const uint8_t* p = window_.Data() + pos;
  if (pos + 2 > end) return;
  pair_last_[PairKey(p)] = pos;
  // Four bytes are loaded for the hash of three: the window's buffer always has one more.
  if (pos + 3 > end) return;
  last3_[Hash3Of(p)] = pos;
}

// The last position of the byte pair (within PairReach) and of the 3-byte hash (within
// ThreeByteReach): the only distances at which the format codes matches this short.
void TreeFinder::FindShort(uint32_t pos, uint32_t limit, Reports& reports) const {
  const uint8_t* here = window_.Data() + pos;
  if (limit < 2) return;
  const uint32_t pair = pair_last_[PairKey(here)];
  if (pos - pair <= PairReach) reports.Record(2, pos - pair);
  if (limit < 3) return;
  const uint32_t near = last3_[Hash3Of(here)];
  if (pos - near < ThreeByteReach) {
    const uint32_t length = ExtendMatch(here, window_.Data() + near, 0, limit);
    if (length >= 3) reports.Record(length, pos - near);
  }
}

int TreeFinder::FindAndInsert(uint32_t pos, uint32_t end, Match* out, int capacity) {
  CatchUp(pos);
  Reports reports{out, capacity};
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  FindShort(pos, limit, reports);
  if (next_node_ == pos && pos + TreeNice <= window_.End()) {
    InsertNode(pos, limit, &reports);
    ++next_node_;
  } else {
    Search(pos, limit, reports);
  }
  InsertShort(pos);
  return reports.count;
}

void TreeFinder::InsertRange(uint32_t from, uint32_t to) {
  for (uint32_t pos = from; pos < to; ++pos) InsertShort(pos);
  CatchUp(to);
}

void TreeFinder::CatchUp(uint32_t below) {
  const uint32_t end = window_.End();
  const uint32_t ready = end >= TreeNice ? end - TreeNice + 1 : 0;
  for (const uint32_t stop = std::min(below, ready); next_node_ < stop; ++next_node_) {
    InsertNode(next_node_, 0, nullptr);
  }
}

// Makes pos the root of its tree: the walk follows pos's bytes down from the old root, and
// each node it meets goes to pos's smaller or larger subtree, in the place where the walk left
// that subtree open. What a node shares with pos is known in part before it is compared: at
// least as much as the nearest smaller and larger nodes met share, as the tree is ordered.
// Matches longer than the best so far are reported (at most `limit` bytes) unless `reports`
// is nullptr.
void TreeFinder::InsertNode(uint32_t pos, uint32_t limit, Reports* reports) {
  const uint8_t* data = window_.Data();
  const uint8_t* here = data + pos;
  uint32_t& root = roots_[RootOf(here)];
  uint32_t node = root;
  root = pos;
  // The open places: which node's subtree of which side the next smaller (larger) node fills.
  uint32_t smaller_owner = pos, larger_owner = pos;
  int smaller_side = SmallerSide, larger_side = LargerSide;
  uint32_t smaller_shared = 0, larger_shared = 0, shared = 0;
  int far_nodes = TreeFarDepth;
  for (int depth = TreeDepth; depth > 0 && pos - node <= MaxDistance; --depth) {
    if (pos - node > TreeNearReach && far_nodes-- == 0) break;
    const uint8_t* there = data + node;
    if (there[shared] == here[shared]) {
      shared = ExtendMatch(here, there, shared + 1, TreeNice);
      if (reports != nullptr) {
        uint32_t length = std::min(shared, limit);
        if (shared == TreeNice && limit > TreeNice)
          length = ExtendMatch(here, there, shared, limit);
        if (length > reports->best) reports->Record(length, pos - node);
      }
      if (shared == TreeNice) {
        // The same TreeNice bytes: pos takes the node's place and its subtrees.
        SetChild(smaller_owner, smaller_side, Child(node, SmallerSide));
        SetChild(larger_owner, larger_side, Child(node, LargerSide));
        return;
      }
    }
    if (there[shared] < here[shared]) {
      SetChild(smaller_owner, smaller_side, node);
      smaller_owner = node;
      smaller_side = LargerSide;
      smaller_shared = shared;
      node = Child(node, LargerSide);
    } else {
      SetChild(larger_owner, larger_side, node);
      larger_owner = node;
      larger_side = SmallerSide;
      larger_shared = shared;
      node = Child(node, SmallerSide);
    }
    shared = std::min(smaller_shared, larger_shared);
  }
  Link(smaller_owner, smaller_side) = NoLink;
  Link(larger_owner, larger_side) = NoLink;
}

// The same walk for a position not yet in the trees, which are left as they are: only the
// bytes the window holds are compared.
void TreeFinder::Search(uint32_t pos, uint32_t limit, Reports& reports) const {
  const uint32_t available = window_.End() - pos;
  if (available < 4) return;
  const uint32_t key_limit = std::min(TreeNice, available);
  const uint8_t* data = window_.Data();
  const uint8_t* here = data + pos;
  uint32_t node = roots_[RootOf(here)];
  uint32_t smaller_shared = 0, larger_shared = 0, shared = 0;
  int far_nodes = TreeFarDepth;
  for (int depth = TreeDepth; depth > 0 && pos - node <= MaxDistance; --depth) {
    if (pos - node > TreeNearReach && far_nodes-- == 0) return;
    const uint8_t* there = data + node;
    if (there[shared] == here[shared]) {
      shared = ExtendMatch(here, there, shared + 1, key_limit);
      uint32_t length = std::min(shared, limit);
      if (shared == key_limit && limit > key_limit)
        length = ExtendMatch(here, there, shared, limit);
      if (length > reports.best) reports.Record(length, pos - node);
      if (shared == key_limit) return;
    }
    if (there[shared] < here[shared]) {
      smaller_shared = shared;
      node = Child(node, LargerSide);
    } else {
      larger_shared = shared;
      node = Child(node, SmallerSide);
    }
    shared = std::min(smaller_shared, larger_shared);
  }
}

// Positions that fall below 0 are more than MaxDistance behind every position still to come.
// The links are distances and stay as they are.
void TreeFinder::Rebase(uint32_t shift) {
  if (shift == 0) return;
  for (std::vector<uint32_t>* table : {&roots_, &last3_, &pair_last_}) {
    for (uint32_t& pos : *table) pos = pos == None || pos < shift ? None : pos - shift;
  }
  next_node_ = std::max(next_node_, shift) - shift;
}

}  // namespace rar_writer
