// The writer's audio predictor against the reader's: the writer codes each byte as the
// difference to its prediction, and the reader must predict the same and give the byte back.
// The signals reach the predictor's extremes: bytes chosen to miss every prediction by 128
// make the largest errors a 32-byte stretch can sum up (past a signed 16-bit sum), noise and
// a full-scale square wave make large errors too, a slow tone moves the weights far.
#include "archive/writer/audio_predictor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/audio_decode.h"
#include "archive/reader_state.h"

namespace {

// The next byte i of a signal on a channel, given the writer's predictor before it.
using NextByte = uint8_t (*)(size_t i, const rar_writer::AudioState& writer, int channel);

uint8_t FarFromPrediction(size_t, const rar_writer::AudioState& writer, int channel) {
  rar_writer::AudioState probe = writer;
  const uint8_t prediction = probe.Encode(channel, 0);  // the delta of byte 0
  return static_cast<uint8_t>(prediction - 0x80);
}

uint8_t Noise(size_t i, const rar_writer::AudioState&, int) {
  uint32_t state = static_cast<uint32_t>(i) * 2654435761u + 26;
  state ^= state >> 15;
  return static_cast<uint8_t>((state * 2246822519u) >> 24);
}

uint8_t SquareWave(size_t i, const rar_writer::AudioState&, int) {
  return (i / 3) % 2 ? 0xFF : 0x00;
}

uint8_t SlowTone(size_t i, const rar_writer::AudioState&, int) {
  return static_cast<uint8_t>(128 + std::lround(120 * std::sin(static_cast<double>(i) / 40.0)));
}

TEST(AudioPredictor, TheReaderGivesBackWhatTheWriterCoded) {
  const struct {
    std::string name;
    NextByte next;
  } signals[] = {{"far from prediction", FarFromPrediction},
                 {"noise", Noise},
                 {"square", SquareWave},
                 {"tone", SlowTone}};
  for (const auto& signal : signals) {
    for (int channels = 1; channels <= 4; ++channels) {
      SCOPED_TRACE(signal.name + " on " + std::to_string(channels) + " channels");
      rar_writer::AudioState writer;
      AudioState reader{};
      std::vector<uint8_t> bytes, decoded;
      for (size_t i = 0; i < 40000; ++i) {
        const int c = static_cast<int>(i % channels);
        bytes.push_back(signal.next(i, writer, c));
        const uint8_t delta = writer.Encode(c, bytes.back());
        decoded.push_back(DecodeAudioSample(reader, static_cast<uint32_t>(c), delta));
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
