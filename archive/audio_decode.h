// The audio mode's adaptive predictor.
//
// Format notes: in the audio mode every symbol (0..255) is the difference between a
// predicted byte and the real one, and bytes are interleaved over 1 to 4 channels, served
// in turn. The prediction is a linear mix of the channel's last byte and recent byte
// deltas (its own and the last delta of any channel, CrossDelta), with five small weights.
// The predictor also tracks, for 11 candidate moves of one weight by one step, how large the
// errors would have been; every 32 bytes of a channel it makes the best move (or none).
#pragma once

#include <cstdint>

// Turns the delta decoded for the current channel into the output byte and updates that
// channel's predictor. The caller moves on to the next channel.
uint8_t DecodeAudioSample(uint32_t delta);
