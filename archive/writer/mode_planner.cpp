#include "archive/writer/mode_planner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace rar_writer {

namespace {

constexpr uint32_t Piece = PlanPiece;
constexpr uint32_t SmallestAudioEntry = 2048;
constexpr uint32_t NoPosition = 0xFFFFFFFF;
constexpr int Modes = 5;  // LZ, then audio with 1..4 channels
// A piece is tried in the audio mode only when one of the fixed predictors comes within this
// factor of the LZ estimate. Where the trial chose the audio mode, on pictures, sound and
// machine code, the best fixed predictor took at most 1.2 times the LZ estimate; on text
// never less than 1.45.
constexpr double AudioPromise = 1.4;
// Of a promising piece, the channel counts whose fixed predictor comes within this factor of
// the best one are tried (the trial of all four shrank the archives by under half a percent).
constexpr double ChannelPromise = 1.2;
// Bytes at the end of a piece not tried that the trial's predictor still runs over.
constexpr uint32_t WarmUpBytes = 256;
// The trial first codes this many bytes of a piece, and goes on only when the piece does not
// look hopeless by then. On machine code, where most trials end there, the choices were the
// same as with whole trials; on the demo pack the archives grew by 0.01 %.
constexpr uint32_t TrialSample = 2048;
constexpr double HopelessTrial = 1.3;
// The fixed predictors' entropy is estimated from every FixedStride-th byte.
constexpr uint32_t FixedStride = 8;

// c x log2(c) for every count a piece's histogram can hold, computed once: the entropy of a
// histogram is then a sum of lookups instead of a logarithm per symbol.
const double* CountLog2Table() {
  static const std::vector<double> table = [] {
    std::vector<double> t(Piece + 1, 0.0);
    for (uint32_t c = 1; c <= Piece; ++c) t[c] = c * std::log2(static_cast<double>(c));
    return t;
  }();
  return table.data();
}

// Bits of a histogram's symbols under an ideal prefix code: the order-0 entropy, but at least
// one bit per symbol, as a Huffman code spends: c x (log2(total) - log2(c)) for a count c of
// at most half the total, c for a larger one.
double EntropyBits(const uint32_t* counts, int n) {
  const double* count_log2 = CountLog2Table();
  uint32_t total = 0;
  for (int i = 0; i < n; ++i) total += counts[i];
  if (total == 0) return 0;
  double weighted = 0;  // sum of c x log2(c) over the counts up to half the total
  uint32_t small = 0;   // their sum
  uint32_t large = 0;   // the sum of the larger counts (at most one)
  for (int i = 0; i < n; ++i) {
    const uint32_t c = counts[i];
    if (2 * c > total) {
      large += c;
    } else {
      weighted += count_log2[c];
      small += c;
    }
  }
  return small * std::log2(static_cast<double>(total)) - weighted + large;
}

// log2(v) for v >= 1, within 0.09: the bit position plus the bits below it taken as a
// fraction, linear between powers of two.
double Log2(uint32_t v) {
  const int top = 31 - __builtin_clz(v);
  return top + static_cast<double>(v - (1u << top)) / static_cast<double>(1u << top);
}

// Length of the match of at least 4 bytes between pos and the earlier candidate, at most 257
// and not past end: eight bytes compared at once while they lie before end.
uint32_t ExtendMatch(const uint8_t* data, uint32_t candidate, uint32_t pos, uint32_t end) {
  const uint32_t limit = std::min<uint32_t>(257, end - pos);
  uint32_t length = 4;
  while (length + 8 <= limit) {
    uint64_t a, b;
    std::memcpy(&a, data + pos + length, 8);
    std::memcpy(&b, data + candidate + length, 8);
    if (a != b) return length + static_cast<uint32_t>(__builtin_ctzll(a ^ b) / 8);
    length += 8;
  }
  while (length < limit && data[pos + length] == data[candidate + length]) ++length;
  return length;
}

// A rough LZ estimate of one piece: a greedy parse with a small hash of 4-byte groups,
// literals at their order-0 entropy and about 12 bits plus the distance's magnitude per
// match. It only has to tell smooth signals from repetitive data.
double LzEstimate(const uint8_t* data, uint32_t begin, uint32_t end, std::vector<uint32_t>& last) {
  uint32_t literal_counts[256] = {};
  double match_bits = 0;
  for (uint32_t pos = begin; pos < end;) {
    uint32_t length = 0, distance = 0;
    if (pos + 4 <= end) {
      uint32_t group;
      std::memcpy(&group, data + pos, 4);
      const uint32_t key = group * 2654435761u >> 16;
      const uint32_t candidate = last[key];
      last[key] = pos;
      uint32_t earlier;
      if (candidate != NoPosition &&
          (std::memcpy(&earlier, data + candidate, 4), earlier == group)) {
        distance = pos - candidate;
        length = ExtendMatch(data, candidate, pos, end);
      }
    }
    if (length >= 4) {
      match_bits += 12 + Log2(distance);
      pos += length;
    } else {
      ++literal_counts[data[pos]];
      ++pos;
    }
  }
  return EntropyBits(literal_counts, 256) + match_bits;
}

// Bits of the piece under the simplest predictors the audio mode's adaptive one can become
// (the last byte of the channel, or the line through its last two bytes), per channel count
// 1..4: a lower bound's stand-in that costs a fraction of a trial run of the predictor. Every
// eighth byte is counted: the estimate only ranks the piece against the LZ estimate (every
// second byte gave the same choices on text and words, 0.09 % smaller archives at normal on
// machine code and 0.25 % larger at fast; every eighth against every fourth, on 2 MiB of each
// benchmark input: the same archives of text, 0.07 % larger at normal on machine code and
// 0.14 % smaller at fast on the demo pack, with 0.94 x the instructions on text at normal and
// 0.96 x on the demo pack at fast).
void FixedPredictorBits(const uint8_t* data, uint32_t begin, uint32_t end, double* bits) {
  for (int channels = 1; channels <= 4; ++channels) {
    uint32_t first[256] = {}, second[256] = {};
    for (uint32_t i = begin + 2 * channels; i < end; i += FixedStride) {
      const uint8_t a = data[i - channels], b = data[i - 2 * channels];
      ++first[static_cast<uint8_t>(data[i] - a)];
      ++second[static_cast<uint8_t>(data[i] - 2 * a + b)];
    }
    bits[channels - 1] = FixedStride * std::min(EntropyBits(first, 256), EntropyBits(second, 256));
  }
}

// A piece that is not tried still teaches the trial's predictor its last bytes, so that the
// next piece starts from a state close to that of a run over every byte. Returns the piece's
// estimate: infinite, as it is not to be coded in the audio mode.
double WarmUp(const uint8_t* data, uint32_t begin, uint32_t end, int channels, AudioState& state,
              int& c) {
  const uint32_t from = end - std::min(end - begin, WarmUpBytes);
  c = static_cast<int>((c + (from - begin)) % channels);
  for (uint32_t i = from; i < end; ++i) {
    state.Encode(c, data[i]);
    if (++c == channels) c = 0;
  }
  return std::numeric_limits<double>::infinity();
}

double AudioBits(const uint32_t (&counts)[4][256], int channels) {
  double bits = 0;
  for (int k = 0; k < channels; ++k) bits += EntropyBits(counts[k], 256);
  return bits;
}

// The piece's bits in the audio mode, from a run of the predictor over its first `sample`
// bytes (at least TrialSample), scaled to the piece; the rest only warms the predictor up. The
// run stops after TrialSample bytes when they promise more than HopelessTrial times the LZ
// estimate: such a piece is never chosen.
double TrialBits(const uint8_t* data, uint32_t begin, uint32_t end, int channels, double lz_bits,
                 uint32_t sample, AudioState& state, int& c) {
  uint32_t counts[4][256] = {};
  auto run = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) {
      ++counts[c][state.Encode(c, data[i])];
      if (++c == channels) c = 0;
    }
  };
  const uint32_t trial_end = std::min(end, begin + TrialSample);
  run(begin, trial_end);
  if (trial_end < end) {
    const double scale = static_cast<double>(end - begin) / (trial_end - begin);
    if (AudioBits(counts, channels) * scale > HopelessTrial * lz_bits) {
      return WarmUp(data, trial_end, end, channels, state, c);
    }
  }
  const uint32_t sample_end = std::min(end, begin + std::max(sample, TrialSample));
  run(trial_end, sample_end);
  if (sample_end < end) WarmUp(data, sample_end, end, channels, state, c);
  const double scale = static_cast<double>(end - begin) / (sample_end - begin);
  // Audio must win clearly: its predictor state outlives the piece, and noise that neither
  // mode can shrink is better left to LZ.
  return AudioBits(counts, channels) * scale * 1.03;
}

}  // namespace

std::vector<ModeRegion> PlanModes(const uint8_t* data, uint32_t size, const AudioState& audio,
                                  int channel, int current_channels, uint32_t sample) {
  if (size < SmallestAudioEntry) return {{0, size, 0}};
  const uint32_t pieces = (size + Piece - 1) / Piece;
  std::vector<double> estimate(size_t{pieces} * Modes, 0.0);

  std::vector<uint32_t> last(65536, NoPosition);
  // promising[p * 4 + channels - 1]: piece p is tried with that many channels.
  std::vector<uint8_t> promising(size_t{pieces} * 4, 0);
  for (uint32_t p = 0; p < pieces; ++p) {
    const uint32_t begin = p * Piece, end = std::min(size, (p + 1) * Piece);
    estimate[p * Modes] = LzEstimate(data, begin, end, last);
    double fixed[4];
    FixedPredictorBits(data, begin, end, fixed);
    const double least = *std::min_element(fixed, fixed + 4);
    if (least >= AudioPromise * estimate[p * Modes]) continue;
    for (int k = 0; k < 4; ++k) promising[p * 4 + k] = fixed[k] <= ChannelPromise * least;
  }
  for (int channels = 1; channels <= 4; ++channels) {
    AudioState state = audio;
    int c = (channels == current_channels && channel < channels) ? channel : 0;
    // Past the last piece tried with this channel count the predictor's state serves nothing
    // (text and code mostly have none).
    uint32_t tried_end = pieces;
    while (tried_end > 0 && !promising[(tried_end - 1) * 4 + channels - 1]) --tried_end;
    for (uint32_t p = 0; p < tried_end; ++p) {
      const uint32_t begin = p * Piece, end = std::min(size, (p + 1) * Piece);
      estimate[p * Modes + channels] =
          promising[p * 4 + channels - 1]
              ? TrialBits(data, begin, end, channels, estimate[p * Modes], sample, state, c)
              : WarmUp(data, begin, end, channels, state, c);
    }
  }

  for (int channels = 1; channels <= 4; ++channels) {
    for (uint32_t p = 0; p < pieces; ++p) {
      if (!promising[p * 4 + channels - 1]) {
        estimate[p * Modes + channels] = std::numeric_limits<double>::infinity();
      }
    }
  }

  // Cheapest sequence of modes, where a change of mode costs about one table header.
  auto switch_bits = [](int to) { return to == 0 ? 900.0 : 300.0 + 350.0 * to; };
  std::vector<double> best(size_t{pieces} * Modes, std::numeric_limits<double>::infinity());
  std::vector<int> from(size_t{pieces} * Modes, 0);
  for (int m = 0; m < Modes; ++m) best[m] = estimate[m] + (m == 0 ? 0.0 : switch_bits(m));
  for (uint32_t p = 1; p < pieces; ++p) {
    for (int m = 0; m < Modes; ++m) {
      for (int q = 0; q < Modes; ++q) {
        double c =
            best[(p - 1) * Modes + q] + (q == m ? 0.0 : switch_bits(m)) + estimate[p * Modes + m];
        if (c < best[p * Modes + m]) {
          best[p * Modes + m] = c;
          from[p * Modes + m] = q;
        }
      }
    }
  }
  std::vector<int> mode(pieces, 0);
  int m = 0;
  for (int q = 1; q < Modes; ++q) {
    if (best[(pieces - 1) * Modes + q] < best[(pieces - 1) * Modes + m]) m = q;
  }
  for (uint32_t p = pieces; p-- > 0;) {
    mode[p] = m;
    m = from[p * Modes + m];
  }

  std::vector<ModeRegion> regions;
  for (uint32_t p = 0; p < pieces; ++p) {
    uint32_t begin = p * Piece, end = std::min(size, (p + 1) * Piece);
    if (!regions.empty() && regions.back().channels == mode[p]) {
      regions.back().end = end;
    } else {
      regions.push_back({begin, end, mode[p]});
    }
  }
  return regions;
}

}  // namespace rar_writer
