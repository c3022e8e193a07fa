// Binary search trees over the stream the writer has seen so far, for the cheapest-path parser.
//
// Every position with a given hash of its first four bytes sits in one tree, ordered by the
// bytes that follow it (up to TreeNice of them). The newest position is the root, and every
// node is newer than the nodes below it. Inserting a position walks down from the root once:
// every node on the way is compared with the new position's bytes, and the nodes that are
// smaller become its left subtree, the larger ones its right. The positions that share the
// most bytes with the new one lie on that walk. Among the positions that share at least L
// bytes with it, the newest (the nearest) is met first, so each match reported longer than
// the one before is at the nearest distance for its length. A hash chain visits all positions
// with the hash, newest first; a tree visits about the logarithm of their number. On
// repetitive text, where a chain holds thousands of positions of which few share more than
// a word, that is the difference.
//
// The walk stops after TreeDepth nodes (TreeFarDepth far back), and at a node that shares
// TreeNice bytes, which the new position then replaces (its subtrees become the new
// position's). A node further back than MaxDistance ends the walk too: everything below it is
// older still.
//
// Matches of two and three bytes come from small tables of the last position of each byte
// pair and of each 3-byte hash: the format codes two bytes only at 256 bytes or less, and
// three only below 0x2000.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/large_buffer.h"
#include "archive/writer/match.h"
#include "archive/writer/stream_window.h"

namespace rar_writer {

// Nodes a walk visits at most, and of them at most TreeFarDepth further back than
// TreeNearReach. A node near the new position is mostly in the cache; every further one costs
// a miss for its bytes and another for its links, one after the other down the walk (on 8 MiB
// of repetitive words: about 0.1 us each, most of the walk's time). With 4 such nodes, against
// no limit, the archives of words grew by 1.7 %, of text by 2.1 % and of machine code by 0.6 %;
// against the hash chains before, words are 0.3 % larger, text and code 0.3 % smaller. With 3,
// words grew by 0.5 % more.
inline constexpr int TreeDepth = 24;
inline constexpr int TreeFarDepth = 4;
inline constexpr uint32_t TreeNearReach = 0x10000;
// Bytes that order the trees; a match this long ends the walk.
inline constexpr uint32_t TreeNice = 128;
// Positions whose walks take turns (FindAndInsertRun).
inline constexpr int TreeRun = 4;

class TreeFinder {
 public:
  explicit TreeFinder(const StreamWindow& window);

  // Matches for position pos, with the data ending at end, as MatchFinder::Find reports them
  // (each longer than the one before, each at the nearest distance found for its length);
  // pos then goes into the tables and its tree. Positions go in increasing order, each once
  // through FindAndInsert or InsertRange.
  int FindAndInsert(uint32_t pos, uint32_t end, Match* out, int capacity);
  // FindAndInsert for the `count` positions from pos on (at most TreeRun, all below end): the
  // matches of position pos + k go to out + k * capacity and their number to counts[k]. The
  // walks of the positions take turns, so that the cache misses of their far nodes overlap;
  // the matches and trees are those of one call per position.
  void FindAndInsertRun(uint32_t pos, int count, uint32_t end, Match* out, int capacity,
                        int* counts);
  // Puts every position in [from, to) into the tables and the trees without reporting matches.
  void InsertRange(uint32_t from, uint32_t to);
  // Follows the window's positions down by `shift` (see StreamWindow::Append).
  void Rebase(uint32_t shift);

 private:
  // No position: its distance from any position exceeds MaxDistance, as positions stay below
  // 2^31.
  static constexpr uint32_t None = 0x80000000u;

  struct Reports;
  struct Walk;
  // The two subtrees of a node, as the distance from the node to their roots.
  uint32_t& Link(uint32_t node, int side) { return links_[2 * (node & (WindowSize - 1)) + side]; }
  uint32_t Child(uint32_t node, int side) const {
    return node - links_[2 * (node & (WindowSize - 1)) + side];
  }
  void SetChild(uint32_t node, int side, uint32_t child);
  void InsertShort(uint32_t pos);
  void FindShort(uint32_t pos, uint32_t limit, Reports& reports) const;
  void CatchUp(uint32_t below);
  void InsertNode(uint32_t pos, uint32_t limit, Reports* reports);
  Walk StartWalk(uint32_t pos, uint32_t limit, Reports* reports);
  bool Step(Walk& walk);
  void Prefetch(const Walk& walk) const;
  void Search(uint32_t pos, uint32_t limit, Reports& reports) const;

  const StreamWindow& window_;
  std::vector<uint32_t> roots_;
  std::vector<uint32_t> last3_;
  std::vector<uint32_t> pair_last_;
  // Per window slot (the position modulo WindowSize): the smaller subtree, then the larger.
  LargeBuffer<uint32_t> links_;
  // Positions below this are in the trees. A position waits while fewer than TreeNice bytes
  // follow it in the window: the bytes that decide its place must all be known, or later
  // walks, which take the bytes a subtree shares with them as read, could report a match
  // longer than it is.
  uint32_t next_node_ = 0;
};

}  // namespace rar_writer
