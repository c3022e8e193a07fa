// WAV files of 16-bit stereo PCM sound, written as the sound arrives: the header's sizes are
// filled in when the file is closed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/careful_output.h"

// The 44-byte header of a 16-bit stereo PCM WAV file holding dataBytes bytes of sound.
std::array<uint8_t, 44> WavHeader(uint32_t frequency, uint32_t dataBytes);
// Frames of interleaved left and right samples as the file stores them (little-endian).
std::vector<uint8_t> WavSampleBytes(const int16_t* samples, uint32_t frames);

class WavWriter {
 public:
  explicit WavWriter(uint32_t sampleRate) : frequency(sampleRate) {}
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Starts the file with a header for no sound yet. It is written beside path and replaces
  // what is there only when Close succeeds.
  bool Open(const std::string& path);
  // Appends frames of interleaved left and right samples.
  bool Write(const int16_t* samples, uint32_t frames);
  // Fills in the header's sizes and puts the file in place. False when any write failed;
  // what was at the path is then untouched.
  bool Close();
  bool IsOpen() const { return file != nullptr; }
  // Why Open or Close failed: "cannot write 'PATH': REASON".
  std::string FailureText() const;
  uint64_t FramesWritten() const { return dataBytes / 4; }

 private:
  bool WriteHeader();
  void Failed();  // a write failed: keeps the first reason

  CarefulOutput output;
  FILE* file = nullptr;
  uint32_t frequency;
  uint32_t dataBytes = 0;
  bool failed = false;
  int writeError = 0;  // errno of the first failed write
};
