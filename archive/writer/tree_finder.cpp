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
  links_ = MakeLargeBuffer<uint32_t>(2 * size_t{WindowSize});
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
struct TreeFinder::Walk {
  uint32_t pos;
  uint32_t limit;
  Reports* reports;
  uint32_t node;
  // The open places: which node's subtree of which side the next smaller (larger) node fills.
  uint32_t smaller_owner, larger_owner;
  int smaller_side = SmallerSide, larger_side = LargerSide;
  uint32_t smaller_shared = 0, larger_shared = 0, shared = 0;
  int depth = TreeDepth;
  int far_nodes = TreeFarDepth;
};

// Asks for the bytes and links of the walk's next node before they are read: while they come,
// the walks of other positions take their turns.
void TreeFinder::Prefetch(const Walk& w) const {
  __builtin_prefetch(window_.Data() + w.node + w.shared);
  __builtin_prefetch(&links_[2 * (w.node & (WindowSize - 1))]);
}

TreeFinder::Walk TreeFinder::StartWalk(uint32_t pos, uint32_t limit, Reports* reports) {
  uint32_t& root = roots_[RootOf(window_.Data() + pos)];
  Walk walk{pos, limit, reports, root, pos, pos};
  root = pos;
  Prefetch(walk);
  return walk;
}

// One node of a walk; false once the walk is over and pos's subtrees are closed.
bool TreeFinder::Step(Walk& w) {
  const uint32_t distance = w.pos - w.node;
  if (w.depth == 0 || distance > MaxDistance || (distance > TreeNearReach && w.far_nodes-- == 0)) {
    Link(w.smaller_owner, w.smaller_side) = NoLink;
    Link(w.larger_owner, w.larger_side) = NoLink;
    return false;
  }
  --w.depth;
  const uint8_t* data = window_.Data();
  const uint8_t* here = data + w.pos;
  const uint8_t* there = data + w.node;
  uint32_t shared = w.shared;
  if (there[shared] == here[shared]) {
    shared = ExtendMatch(here, there, shared + 1, TreeNice);
    if (w.reports != nullptr) {
      uint32_t length = std::min(shared, w.limit);
      if (shared == TreeNice && w.limit > TreeNice)
        length = ExtendMatch(here, there, shared, w.limit);
      if (length > w.reports->best) w.reports->Record(length, distance);
    }
    if (shared == TreeNice) {
      // The same TreeNice bytes: pos takes the node's place and its subtrees.
      SetChild(w.smaller_owner, w.smaller_side, Child(w.node, SmallerSide));
      SetChild(w.larger_owner, w.larger_side, Child(w.node, LargerSide));
      return false;
    }
  }
  if (there[shared] < here[shared]) {
    SetChild(w.smaller_owner, w.smaller_side, w.node);
    w.smaller_owner = w.node;
    w.smaller_side = LargerSide;
    w.smaller_shared = shared;
    w.node = Child(w.node, LargerSide);
  } else {
    SetChild(w.larger_owner, w.larger_side, w.node);
    w.larger_owner = w.node;
    w.larger_side = SmallerSide;
    w.larger_shared = shared;
    w.node = Child(w.node, SmallerSide);
  }
  w.shared = std::min(w.smaller_shared, w.larger_shared);
  Prefetch(w);
  return true;
}

void TreeFinder::InsertNode(uint32_t pos, uint32_t limit, Reports* reports) {
  Walk walk = StartWalk(pos, limit, reports);
  while (Step(walk)) {
  }
}

void TreeFinder::FindAndInsertRun(uint32_t pos, int count, uint32_t end, Match* out, int capacity,
                                  int* counts) {
  CatchUp(pos);
  const uint8_t* here = window_.Data() + pos;
  // The walks change only the nodes of their own trees: walks in different trees may take
  // turns. Positions waiting for their bytes, or two in one tree, go one after the other.
  bool apart = next_node_ == pos && pos + count - 1 + TreeNice <= window_.End();
  uint32_t roots[TreeRun];
  for (int k = 0; k < count && apart; ++k) {
    roots[k] = RootOf(here + k);
    for (int m = 0; m < k; ++m) apart = apart && roots[m] != roots[k];
  }
  if (!apart) {
    for (int k = 0; k < count; ++k) {
      counts[k] = FindAndInsert(pos + k, end, out + k * capacity, capacity);
    }
    return;
  }
  Reports reports[TreeRun];
  Walk walks[TreeRun];
  for (int k = 0; k < count; ++k) {
    reports[k] = {out + k * capacity, capacity};
    const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos - k);
    FindShort(pos + k, limit, reports[k]);
    InsertShort(pos + k);
    walks[k] = StartWalk(pos + k, limit, &reports[k]);
  }
  bool going[TreeRun];
  for (int k = 0; k < count; ++k) going[k] = true;
  for (bool any = true; any;) {
    any = false;
    for (int k = 0; k < count; ++k) {
      if (going[k]) going[k] = Step(walks[k]);
      any = any || going[k];
    }
  }
  next_node_ = pos + count;
  for (int k = 0; k < count; ++k) counts[k] = reports[k].count;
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
