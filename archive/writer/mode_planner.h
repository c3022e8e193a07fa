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

// Regions covering [0, size) of data. `audio` is the predictor state the entry starts with
// and `channel` its current channel; neither is changed. With sample_only, the audio mode's
// cost of a piece is estimated from its first quarter alone: faster, and a little worse
// chosen.
std::vector<ModeRegion> PlanModes(const uint8_t* data, uint32_t size, const AudioState& audio,
                                  int channel, int current_channels, bool sample_only);

}  // namespace rar_writer
