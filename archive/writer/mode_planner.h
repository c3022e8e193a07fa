// Choosing, piece by piece, between the LZ mode and the audio mode with 1..4 channels.
// Sampled sound and image rows of 3 or 4 bytes per pixel are smooth signals: the audio
// mode's predictor turns them into small deltas that cost fewer bits than LZ literals,
// while flat or repeating stretches are cheaper as LZ matches.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/audio_predictor.h"

namespace rar_writer {

struct ModeRegion {
  uint32_t begin;  // offsets within the entry
  uint32_t end;
  int channels;  // 0: LZ mode; 1..4: audio mode
};

// The planner judges the modes piece by piece, in pieces of this many bytes.
inline constexpr uint32_t PlanPiece = 8192;

// Regions covering [0, size) of data. `audio` is the predictor state the entry starts with
// and `channel` its current channel; neither is changed. The audio mode's cost of a piece is
// estimated from its first `sample` bytes (PlanPiece: all of it): a smaller sample is faster,
// and a little worse chosen.
std::vector<ModeRegion> PlanModes(const uint8_t* data, uint32_t size, const AudioState& audio,
                                  int channel, int current_channels, uint32_t sample);

}  // namespace rar_writer
