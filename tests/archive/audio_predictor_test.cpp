// The writer's audio predictor against the reader's: the writer codes each byte as the
// difference to its prediction, and the reader must predict the same and give the byte back.
// The signals reach the predictor's extremes: noise and a full-scale square wave make the
// largest errors a 32-byte stretch can sum up, a slow tone moves the weights to their limits.
#include "archive/writer/audio_predictor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/audio_decode.h"
#include "archive/reader_state.h"

namespace {

struct Signal {
  std::string name;
  std::vector<uint8_t> (*make)(size_t size);
};

std::vector<uint8_t> Noise(size_t size) {
  std::vector<uint8_t> out(size);
  uint32_t state = 26;
  for (uint8_t& b : out) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return out;
}

std::vector<uint8_t> SquareWave(size_t size) {
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) out[i] = (i / 3) % 2 ? 0xFF : 0x00;
  return out;
}

std::vector<uint8_t> SlowTone(size_t size) {
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) {
    out[i] = static_cast<uint8_t>(128 + std::lround(120 * std::sin(i / 40.0)));
  }
  return out;
}

TEST(AudioPredictor, TheReaderGivesBackWhatTheWriterCoded) {
  const Signal signals[] = {{"noise", Noise}, {"square", SquareWave}, {"tone", SlowTone}};
  for (const Signal& signal : signals) {
    const std::vector<uint8_t> bytes = signal.make(60000);
    for (int channels = 1; channels <= 4; ++channels) {
      SCOPED_TRACE(signal.name + " on " + std::to_string(channels) + " channels");
      rar_writer::AudioState writer;
      AudioState reader{};
      std::vector<uint8_t> decoded(bytes.size());
      for (size_t i = 0; i < bytes.size(); ++i) {
        const int c = static_cast<int>(i % channels);
        const uint8_t delta = writer.Encode(c, bytes[i]);
        decoded[i] = DecodeAudioSample(reader, static_cast<uint32_t>(c), delta);
      }
      EXPECT_EQ(decoded, bytes);
      for (int c = 0; c < channels; ++c) {
        for (int k = 0; k < 5; ++k) {
          EXPECT_EQ(writer.channels[c].weight[k], reader.channels[c].weights[k]);
        }
      }
    }
  }
}

}  // namespace
