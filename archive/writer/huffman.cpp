#include "archive/writer/huffman.h"

#include <algorithm>
#include <numeric>

namespace rar_writer {

namespace {

// Plain Huffman code lengths by repeatedly joining the two lightest trees (two sorted queues:
// the leaves, and the joined nodes, which come out in increasing weight).
std::vector<int> UnlimitedLengths(const std::vector<uint32_t>& frequencies,
                                  const std::vector<int>& used) {
  const size_t n = used.size();
  std::vector<int> leaves(used);
  std::stable_sort(leaves.begin(), leaves.end(),
                   [&](int a, int b) { return frequencies[a] < frequencies[b]; });
  std::vector<uint64_t> weight(2 * n);
  std::vector<int> parent(2 * n, -1);
  for (size_t i = 0; i < n; ++i) weight[i] = frequencies[leaves[i]];
  size_t next_leaf = 0, next_node = n, node_count = n;
  auto take = [&]() {
    if (next_leaf < n && (next_node >= node_count || weight[next_leaf] <= weight[next_node]))
      return next_leaf++;
    return next_node++;
  };
  for (size_t k = 0; k + 1 < n; ++k) {
    size_t a = take();
    size_t b = take();
    weight[node_count] = weight[a] + weight[b];
    parent[a] = parent[b] = static_cast<int>(node_count);
    ++node_count;
  }
  std::vector<int> depth(node_count, 0);
  for (size_t i = node_count - 1; i-- > 0;) depth[i] = depth[parent[i]] + 1;
  std::vector<int> lengths(frequencies.size(), 0);
  for (size_t i = 0; i < n; ++i) lengths[leaves[i]] = depth[i];
  return lengths;
}

}  // namespace

std::vector<uint8_t> BuildCodeLengths(const std::vector<uint32_t>& frequencies, int max_length) {
  const size_t size = frequencies.size();
  std::vector<int> used;
  for (size_t i = 0; i < size; ++i) {
    if (frequencies[i] > 0) used.push_back(static_cast<int>(i));
  }
  // A lone symbol still gets a one-bit code, with a partner so that the code is complete.
  for (size_t i = 0; used.size() < 2 && i < size; ++i) {
    if (frequencies[i] == 0) used.push_back(static_cast<int>(i));
  }
  std::sort(used.begin(), used.end());
  std::vector<int> lengths = UnlimitedLengths(frequencies, used);

  // Length limit: clamp, then lengthen the longest codes still below the limit until the
  // Kraft sum fits, and shorten codes again while there is room, longest first.
  const uint64_t full = uint64_t{1} << max_length;
  uint64_t kraft = 0;
  for (int s : used) {
    lengths[s] = std::min(lengths[s], max_length);
    kraft += full >> lengths[s];
  }
  std::vector<int> by_weight(used);
  std::stable_sort(by_weight.begin(), by_weight.end(),
                   [&](int a, int b) { return frequencies[a] > frequencies[b]; });
  while (kraft > full) {
    for (auto it = by_weight.rbegin(); it != by_weight.rend() && kraft > full; ++it) {
      if (lengths[*it] < max_length) {
        kraft -= full >> (lengths[*it] + 1);
        ++lengths[*it];
      }
    }
  }
  bool changed = true;
  while (kraft < full && changed) {
    changed = false;
    for (int s : by_weight) {
      if (lengths[s] > 1 && kraft + (full >> lengths[s]) <= full) {
        kraft += full >> lengths[s];
        --lengths[s];
        changed = true;
      }
    }
  }
  std::vector<uint8_t> result(size, 0);
  for (int s : used) result[s] = static_cast<uint8_t>(lengths[s]);
  return result;
}

std::vector<uint16_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  int count[16] = {};
  for (uint8_t l : lengths) ++count[l & 15];
  count[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for (int l = 1; l < 16; ++l) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = static_cast<uint16_t>(next[lengths[s]]++);
  }
  return codes;
}

uint64_t CodedBits(const std::vector<uint32_t>& frequencies, const std::vector<uint8_t>& lengths) {
  uint64_t bits = 0;
  for (size_t s = 0; s < frequencies.size(); ++s) bits += uint64_t{frequencies[s]} * lengths[s];
  return bits;
}

}  // namespace rar_writer
