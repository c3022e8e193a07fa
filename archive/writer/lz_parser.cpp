#include "archive/writer/lz_parser.h"

#include <algorithm>
#include <limits>

#include "archive/writer/huffman.h"
#include "archive/writer/lz_symbols.h"
#include "archive/writer/tree_finder.h"

namespace rar_writer {

namespace {

constexpr int MaxCandidates = 24;
// The cheapest-path parser works on pieces of this many bytes; matches never cross them.
constexpr uint32_t OptimalPiece = 1u << 18;
// A piece is parsed again with the costs of its own result when these take fewer bits by more
// than this factor. On 8 MiB of each benchmark input one pass (with the costs of the piece
// before) sufficed for 31 of 32 pieces of repetitive words, about half of machine code's and
// a third of the demo pack's; the archives came out 0.05 to 0.8 % smaller than with two
// passes on every piece (the second with the costs of the first).
constexpr double RepassGain = 1.02;

}  // namespace

CostModel CostModel::Initial() {
  CostModel c;
  for (int s = 0; s < 256; ++s) c.main[s] = 8.0f;
  c.main[SymRepeatLast] = 6.0f;
  for (int k = 0; k < 4; ++k) c.main[SymRecentFirst + k] = 5.0f + k;
  for (int k = 0; k < 8; ++k) c.main[SymShortFirst + k] = 7.0f;
  c.main[SymNewTables] = 15.0f;
  for (int k = 0; k < 28; ++k) {
    c.main[SymMatchFirst + k] = 5.0f + k / 4.0f;
    c.repeat[k] = 2.0f + k / 4.0f;
  }
  for (int k = 0; k < DistanceSymbols; ++k) c.distance_slot[k] = 5.0f + (k > 20 ? 1.0f : 0.0f);
  c.FillLengthCosts();
  return c;
}

CostModel CostModel::FromLengths(const std::vector<uint8_t>& lengths) {
  CostModel c;
  for (int s = 0; s < MainSymbols; ++s) c.main[s] = lengths[s] ? lengths[s] : 13.0f;
  for (int s = 0; s < DistanceSymbols; ++s) {
    c.distance_slot[s] = lengths[MainSymbols + s] ? lengths[MainSymbols + s] : 9.0f;
  }
  for (int s = 0; s < RepeatSymbols; ++s) {
    uint8_t l = lengths[MainSymbols + DistanceSymbols + s];
    c.repeat[s] = l ? l : 8.0f;
  }
  c.FillLengthCosts();
  return c;
}

void CostModel::FillLengthCosts() {
  for (uint32_t code = 0; code < 256; ++code) {
    Slot l = LengthSlot(code);
    new_length[code] = main[SymMatchFirst + l.symbol] + l.extra_bits;
    recent_length[code] = repeat[l.symbol] + l.extra_bits;
  }
}

float CostModel::ShortMatch(uint32_t distance) const {
  Slot s = ShortDistanceSlot(distance - 1);
  return main[SymShortFirst + s.symbol] + s.extra_bits;
}

float CostModel::Match(const RingState& ring, uint32_t length, uint32_t distance) const {
  float best = -1.0f;
  auto consider = [&](float c) {
    if (best < 0 || c < best) best = c;
  };
  if (ring.last_length != 0 && length == ring.last_length && distance == ring.distances[0]) {
    consider(main[SymRepeatLast]);
  }
  for (int k = 0; k < 4; ++k) {
    if (ring.distances[k] == distance && RecentMatchFits(length, distance)) {
      consider(RecentMatch(k, length, distance));
      break;
    }
  }
  if (ShortMatchFits(length, distance)) consider(ShortMatch(distance));
  if (NewMatchFits(length, distance)) consider(NewMatch(length, distance));
  return best;
}

// Search limits per level, measured with bench/writer_vs_gzip.sh. Normal looks at the
// candidates of one row of 5-byte hashes (at most 16, a quarter of them after a match of 64
// bytes, none after one of 128) and weighs a match shorter than 64 bytes against the next
// position's: a row's candidates are known at once, so their misses in the window overlap. Where a
// chain of the same hash was walked for 20 links (at most 8 beyond 64 KiB), each link waiting for
// the one before, the rows took 0.6 to 0.85 x the CPU time on the four inputs (0.61 x on machine
// code, 0.66 x on repetitive words) with about as many instructions, and archives within 0.12 % of
// the chains' sizes. Raising the quarter's threshold and the lazy look from 20 and 24 bytes to 64
// shrank text by 0.7 % and the demo pack by 0.5 % at about the same CPU time (within the 5-15 %
// that one command's time moves from run to run). With the chains, a third pass of the cheapest
// path (best) shrank the archives by 0.2 %. The fast level needs no limits: it looks in one bucket
// of its table. Best finds its matches in binary trees, which bound their own walks
// (tree_finder.h); of its limits only `nice` counts.
ParseLevel LevelSettings(int level) {
  switch (level) {
    case 1:
      return {{0, 0, 0, 0, 0}, 0, false, 0, FinderKind::SingleProbe};
    case 2:
      return {{20, 64, 128, 16, 0}, 64, false, 0, FinderKind::Rows};
    default:
      return {{0, 0, TreeNice, 0, 0}, 0, true, 2, FinderKind::Trees};
  }
}

namespace {

class Inserter {
 public:
  Inserter(MatchFinder& finder, uint32_t next) : finder_(finder), next_(next) {}
  // Inserts every position below pos.
  void UpTo(uint32_t pos) {
    if (next_ >= pos) return;
    finder_.InsertRange(next_, pos);
    next_ = pos;
  }

 private:
  MatchFinder& finder_;
  uint32_t next_;
};

// The most profitable match at pos against coding its bytes as literals, in estimated bits.
float BestGain(const MatchFinder& finder, const uint8_t* stream, uint32_t pos, uint32_t end,
               const RingState& ring, const CostModel& costs, const SearchLimits& search,
               Token* best) {
  const uint32_t limit = std::min<uint32_t>(MaxMatch, end - pos);
  *best = {0, 0};
  if (limit < 2) return 0.0f;
  // The candidates first, then the literal bits of their bytes, summed once up to the longest.
  Match candidates[MaxCandidates + 8];
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    uint32_t distance = ring.distances[k];
    if (distance == 0 || distance > pos) continue;
    // Most recent distances fail at once: two bytes compared before the whole match.
    if (stream[pos] != stream[pos - distance] || stream[pos + 1] != stream[pos + 1 - distance]) {
      continue;
    }
    uint32_t length = finder.MatchLength(pos, distance, limit);
    if (length >= 2) candidates[n++] = {length, distance};
    if (k == 0 && ring.last_length >= 2 && ring.last_length < length) {
      candidates[n++] = {ring.last_length, distance};
    }
  }
  const int recent = n;
  n += finder.Find(pos, end, search, candidates + n, MaxCandidates);
  uint32_t longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, candidates[i].length);
  float literal_bits[MaxMatch + 1];
  literal_bits[0] = 0.0f;
  for (uint32_t i = 0; i < longest; ++i) {
    literal_bits[i + 1] = literal_bits[i] + costs.Literal(stream[pos + i]);
  }
  float best_gain = 0.0f;
  auto consider = [&](uint32_t length, uint32_t distance) {
    float c = costs.Match(ring, length, distance);
    if (c < 0) return;
    float gain = literal_bits[length] - c;
    if (gain > best_gain) {
      best_gain = gain;
      *best = {length, distance};
    }
  };
  for (int i = 0; i < recent; ++i) consider(candidates[i].length, candidates[i].distance);
  for (int i = recent; i < n; ++i) {
    const uint32_t length = candidates[i].length;
    const uint32_t distance = candidates[i].distance;
    if (ring.Holds(distance)) {
      consider(length, distance);
      if (length > 3) consider(length - 1, distance);
      continue;
    }
    // Away from the ring a match is a short one (two bytes) or a new one.
    auto take = [&](uint32_t l, float c) {
      const float gain = literal_bits[l] - c;
      if (gain > best_gain) {
        best_gain = gain;
        *best = {l, distance};
      }
    };
    if (ShortMatchFits(length, distance)) take(length, costs.ShortMatch(distance));
    if (length < 3) continue;
    const uint32_t bonus = NewMatchBonus(distance);
    const float distance_cost = costs.DistanceCost(distance);
    // A match one byte shorter may avoid the longer length's extra byte of distance bonus.
    if (length >= 3 + bonus) take(length, costs.new_length[length - 3 - bonus] + distance_cost);
    if (length > 3 && length - 1 >= 3 + bonus) {
      take(length - 1, costs.new_length[length - 4 - bonus] + distance_cost);
    }
  }
  return best_gain;
}

void GreedyParse(MatchFinder& finder, const uint8_t* stream, uint32_t start, uint32_t end,
                 RingState ring, const CostModel& costs, const ParseLevel& level,
                 std::vector<Token>& tokens) {
  Inserter inserter(finder, start);
  uint32_t pos = start;
  Token pending;
  bool have_pending = false;
  float pending_gain = 0.0f;
  while (pos < end) {
    inserter.UpTo(pos);
    Token token;
    float gain;
    if (have_pending) {
      token = pending;
      gain = pending_gain;
      have_pending = false;
    } else {
      gain = BestGain(finder, stream, pos, end, ring, costs, level.search, &token);
    }
    if (token.length != 0 && token.length < level.lazy_below && pos + 1 < end) {
      inserter.UpTo(pos + 1);
      Token next;
      // The next position is searched half as deep (an eighth after a good match), and only
      // for matches longer than this one: the row's candidates then mostly fail on one
      // comparison, and fewer of them are costed. Its recent distances are still weighed at
      // every length. On 2 MiB of each benchmark input the whole run took 0.85 x the
      // instructions on repetitive words and 0.91 x on machine code and text; the archives
      // changed by -0.1 to +0.5 %.
      SearchLimits search = level.search;
      search.depth = std::max(1, search.depth / (token.length >= search.good ? 8 : 2));
      search.longer_than = token.length;
      float next_gain = BestGain(finder, stream, pos + 1, end, ring, costs, search, &next);
      if (next_gain > gain + 1.0f) {
        tokens.push_back({0, 0});
        ++pos;
        pending = next;
        pending_gain = next_gain;
        have_pending = true;
        continue;
      }
    }
    if (token.length == 0) {
      tokens.push_back({0, 0});
      ++pos;
      continue;
    }
    tokens.push_back(token);
    ring.Push(token.length, token.distance);
    pos += token.length;
  }
  inserter.UpTo(end);
}

// Candidate matches of every position of a piece, found once and used by every pass.
struct Candidates {
  std::vector<uint32_t> first;  // index into matches, one more entry than positions
  std::vector<Match> matches;
  std::vector<uint8_t> inside_long_match;  // positions covered by a match of `nice` bytes
};

// Fills c (its vectors keep their capacity from piece to piece).
void FindCandidates(MatchFinder& finder, uint32_t start, uint32_t end, const ParseLevel& level,
                    Candidates& c) {
  const uint32_t n = end - start;
  c.first.resize(n + 1);
  c.matches.clear();
  c.inside_long_match.assign(n, 0);
  uint32_t skip_until = start;
  Match found[TreeRun * MaxCandidates];
  int counts[TreeRun];
  TreeFinder* trees = finder.Trees();
  for (uint32_t pos = start; pos < end;) {
    if (pos < skip_until) {
      c.first[pos - start] = static_cast<uint32_t>(c.matches.size());
      c.inside_long_match[pos - start] = 1;
      finder.Insert(pos++);
      continue;
    }
    // The trees find the matches of a few positions at once and insert them.
    int run = 1;
    if (trees != nullptr) {
      run = static_cast<int>(std::min<uint32_t>(TreeRun, end - pos));
      trees->FindAndInsertRun(pos, run, end, found, MaxCandidates, counts);
    } else {
      counts[0] = finder.Find(pos, end, level.search, found, MaxCandidates);
      finder.Insert(pos);
    }
    for (int k = 0; k < run; ++k, ++pos) {
      c.first[pos - start] = static_cast<uint32_t>(c.matches.size());
      // Found with the run, but inside a long match: only its continuations are tried.
      if (pos < skip_until) {
        c.inside_long_match[pos - start] = 1;
        continue;
      }
      const Match* matches = found + k * MaxCandidates;
      // One by one: a few matches, which a call to copy them would cost more than.
      for (int m = 0; m < counts[k]; ++m) c.matches.push_back(matches[m]);
      if (counts[k] > 0 && matches[counts[k] - 1].length >= level.search.nice) {
        skip_until = pos + matches[counts[k] - 1].length;
      }
    }
  }
  c.first[n] = static_cast<uint32_t>(c.matches.size());
}

// The cheapest way to each position of a piece: its cost, its last step and the ring after it.
// Kept from piece to piece.
struct Paths {
  std::vector<double> cost;
  std::vector<Token> step;
  std::vector<RingState> state;
};

std::vector<Token> CheapestPath(const MatchFinder& finder, const uint8_t* stream, uint32_t start,
                                uint32_t end, const RingState& ring, const CostModel& costs,
                                const Candidates& candidates, uint32_t nice, Paths& paths) {
  const uint32_t n = end - start;
  std::vector<double>& cost = paths.cost;
  std::vector<Token>& step = paths.step;
  std::vector<RingState>& state = paths.state;
  cost.assign(n + 1, std::numeric_limits<double>::infinity());
  step.assign(n + 1, Token{0, 0});
  // Every state is written before it is read.
  state.resize(n + 1);
  cost[0] = 0.0;
  state[0] = ring;
  for (uint32_t i = 0; i < n; ++i) {
    const double here = cost[i];
    // The ring after the cheapest way here, from the ring where that way's last step began:
    // every step into i is final once i is reached.
    if (i > 0) {
      const Token last = step[i];
      state[i] = state[i - (last.length == 0 ? 1 : last.length)];
      if (last.length != 0) state[i].Push(last.length, last.distance);
    }
    const RingState& r = state[i];
    const uint32_t pos = start + i;
    auto relax = [&](uint32_t length, uint32_t distance, double c) {
      uint32_t j = i + (length == 0 ? 1 : length);
      if (c < cost[j]) {
        cost[j] = c;
        step[j] = {length, distance};
      }
    };
    relax(0, 0, here + costs.Literal(stream[pos]));
    const uint32_t limit = std::min<uint32_t>(MaxMatch, n - i);
    if (limit < 2) continue;
    // Inside a long match only its continuations are worth trying, at full length.
    const bool inside = candidates.inside_long_match[i] != 0;

    const uint32_t last = r.distances[0];
    if (r.last_length >= 2 && r.last_length <= limit && last != 0 && last <= pos &&
        finder.MatchLength(pos, last, r.last_length) == r.last_length) {
      relax(r.last_length, last, here + costs.main[SymRepeatLast]);
    }
    for (int k = 0; k < 4; ++k) {
      const uint32_t d = r.distances[k];
      // Most recent distances fail at once: two bytes compared before the whole match.
      if (d == 0 || d > pos || stream[pos] != stream[pos - d] ||
          stream[pos + 1] != stream[pos + 1 - d]) {
        continue;
      }
      bool seen = false;
      for (int m = 0; m < k && !seen; ++m) seen = r.distances[m] == d;
      if (seen) continue;
      const uint32_t longest = finder.MatchLength(pos, d, limit);
      uint32_t shortest = 2 + RecentMatchBonus(d);
      if (inside || longest >= nice) shortest = std::max(shortest, longest);
      for (uint32_t length = shortest; length <= longest; ++length) {
        relax(length, d, here + costs.RecentMatch(k, length, d));
      }
    }
    if (inside) continue;
    uint32_t covered = 1;
    for (uint32_t m = candidates.first[i]; m < candidates.first[i + 1]; ++m) {
      const Match& match = candidates.matches[m];
      const uint32_t length_limit = std::min(match.length, limit);
      if (covered < 2 && ShortMatchFits(2, match.distance)) {
        relax(2, match.distance, here + costs.ShortMatch(match.distance));
      }
      const uint32_t bonus = NewMatchBonus(match.distance);
      const double distance_cost = here + costs.DistanceCost(match.distance);
      for (uint32_t length = std::max(covered + 1, 3 + bonus); length <= length_limit; ++length) {
        relax(length, match.distance, distance_cost + costs.new_length[length - 3 - bonus]);
      }
      covered = std::max(covered, length_limit);
    }
  }
  std::vector<Token> tokens;
  for (uint32_t j = n; j > 0;) {
    tokens.push_back(step[j]);
    j -= step[j].length == 0 ? 1 : step[j].length;
  }
  std::reverse(tokens.begin(), tokens.end());
  return tokens;
}

// Estimated bits of the symbols counted in a histogram under a cost model (extra bits left out:
// they do not depend on the model).
double SymbolBits(const CostModel& model, const LzHistogram& histogram) {
  double bits = 0.0;
  for (int s = 0; s < MainSymbols; ++s) bits += histogram[s] * double{model.main[s]};
  for (int s = 0; s < DistanceSymbols; ++s) {
    bits += histogram[MainSymbols + s] * double{model.distance_slot[s]};
  }
  for (int s = 0; s < RepeatSymbols; ++s) {
    bits += histogram[MainSymbols + DistanceSymbols + s] * double{model.repeat[s]};
  }
  return bits;
}

// Costs of the tables that the tokens would get on their own, and how many times fewer bits
// their symbols take with them than with the costs they were parsed with.
CostModel CostsOfResult(const std::vector<Token>& tokens, const uint8_t* stream, uint32_t start,
                        RingState ring, const CostModel& used, double* gain) {
  std::vector<CodedSymbol> symbols;
  CodeTokens(tokens, stream, start, ring, symbols);
  LzHistogram histogram(LzTableSize, 0);
  for (const CodedSymbol& s : symbols) AddToHistogram(s, histogram);
  auto part = [&](int from, int count) {
    std::vector<uint32_t> f(histogram.begin() + from, histogram.begin() + from + count);
    return BuildCodeLengths(f, MaxCodeLength);
  };
  std::vector<uint8_t> lengths = part(0, MainSymbols);
  std::vector<uint8_t> d = part(MainSymbols, DistanceSymbols);
  std::vector<uint8_t> r = part(MainSymbols + DistanceSymbols, RepeatSymbols);
  lengths.insert(lengths.end(), d.begin(), d.end());
  lengths.insert(lengths.end(), r.begin(), r.end());
  CostModel own = CostModel::FromLengths(lengths);
  *gain = SymbolBits(used, histogram) / std::max(1.0, SymbolBits(own, histogram));
  return own;
}

// Each piece is parsed with the costs of the piece before's result (at first those given),
// and again with the costs of its own result only where these take fewer bits by more than
// RepassGain: on uniform data the piece before's costs are as good as its own.
void OptimalParse(MatchFinder& finder, const uint8_t* stream, uint32_t start, uint32_t end,
                  RingState ring, const CostModel& costs, const ParseLevel& level,
                  std::vector<Token>& tokens) {
  CostModel model = costs;
  Candidates candidates;
  Paths paths;
  for (uint32_t piece = start; piece < end;) {
    const uint32_t piece_end = std::min(end, piece + OptimalPiece);
    FindCandidates(finder, piece, piece_end, level, candidates);
    std::vector<Token> piece_tokens;
    for (int pass = 0; pass < level.passes; ++pass) {
      piece_tokens = CheapestPath(finder, stream, piece, piece_end, ring, model, candidates,
                                  level.search.nice, paths);
      double gain;
      model = CostsOfResult(piece_tokens, stream, piece, ring, model, &gain);
      if (gain <= RepassGain) break;
    }
    for (const Token& t : piece_tokens) {
      if (t.length != 0) ring.Push(t.length, t.distance);
    }
    tokens.insert(tokens.end(), piece_tokens.begin(), piece_tokens.end());
    piece = piece_end;
  }
}

}  // namespace

void ParseRange(MatchFinder& finder, const uint8_t* stream, uint32_t start, uint32_t end,
                const RingState& ring, const CostModel& costs, const ParseLevel& level,
                std::vector<Token>& tokens) {
  tokens.clear();
  // At most one token per byte: reserving that bound spares the copies of a growing vector.
  tokens.reserve(end - start);
  if (level.optimal) {
    OptimalParse(finder, stream, start, end, ring, costs, level, tokens);
  } else {
    GreedyParse(finder, stream, start, end, ring, costs, level, tokens);
  }
}

}  // namespace rar_writer
