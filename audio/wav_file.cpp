/*
 * Writes 16-bit stereo samples to a WAV file whose length is unknown until the end. Open puts down
 * a header for zero data bytes, Write appends samples and counts their bytes, and Close goes back
 * to overwrite the header with the final count. The first failure sticks: later writes are
 * refused, and Close then discards the output instead of committing it.
 */
#include "audio/wav_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Low byte first whatever the host's byte order: 0x1234 becomes 34 12. Higher bits are dropped,
// which PutU32 relies on.
void PutU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
  PutU16(at, value);
  PutU16(at + 2, value >> 16);
}

// The sizes in the header are 32-bit: the data chunk holds at most this many bytes.
constexpr uint32_t MostDataBytes = 0xFFFFFFFFu - 36;

}  // namespace

std::array<uint8_t, 44> WavHeader(uint32_t frequency, uint32_t dataBytes) {
  std::array<uint8_t, 44> header;
  std::memcpy(header.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes of the 44: 400 data bytes give 436.
  PutU32(header.data() + 4, 36 + dataBytes);
  std::memcpy(header.data() + 8, "WAVEfmt ", 8);
  PutU32(header.data() + 16, 16);             // fmt chunk size
  PutU16(header.data() + 20, 1);              // PCM
  PutU16(header.data() + 22, 2);              // channels
  PutU32(header.data() + 24, frequency);      // frames per second
  PutU32(header.data() + 28, frequency * 4);  // bytes per second
  PutU16(header.data() + 32, 4);              // bytes per frame
  PutU16(header.data() + 34, 16);             // bits per sample
  std::memcpy(header.data() + 36, "data", 4);
  PutU32(header.data() + 40, dataBytes);
  return header;
}

std::vector<uint8_t> WavSampleBytes(const int16_t* samples, uint32_t frames) {
  std::vector<uint8_t> bytes(size_t{frames} * 4);
  for (size_t i = 0; i < size_t{frames} * 2; ++i) {
    PutU16(bytes.data() + i * 2, static_cast<uint16_t>(samples[i]));
  }
  return bytes;
}

WavWriter::~WavWriter() {
  if (file != nullptr) Close();
}

bool WavWriter::Open(const std::string& path) {
  dataBytes = 0;
  failed = false;
  writeError = 0;
  file = output.Open(path) ? output.Stream() : nullptr;
  return file != nullptr && WriteHeader();
}

bool WavWriter::Write(const int16_t* samples, uint32_t frames) {
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes = WavSampleBytes(samples, frames);
  // Subtracting from the limit avoids a 32-bit overflow; dataBytes never exceeds MostDataBytes, so
  // the difference cannot wrap.
  if (!failed && bytes.size() > MostDataBytes - dataBytes) {
    failed = true;
    writeError = EFBIG;
  }
  if (failed) return false;
  dataBytes += static_cast<uint32_t>(bytes.size());
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Failed();
  return !failed;
}

bool WavWriter::Close() {
  if (file == nullptr) return false;
  // The header has a fixed 44 bytes, so rewriting it leaves the samples untouched.
  bool ok = !failed && std::fseek(file, 0, SEEK_SET) == 0 && WriteHeader();
  file = nullptr;
  if (ok) return output.Commit();
  output.Discard();
  return false;
}

void WavWriter::Failed() {
  if (!failed) writeError = errno != 0 ? errno : EIO;
  failed = true;
}

std::string WavWriter::FailureText() const {
  // The output's own error goes first: when its Open fails, writeError is still 0.
  if (output.Failure().error != 0) return output.Failure().Text();
  return FileFailure{"write", output.Target(), writeError}.Text();
}

bool WavWriter::WriteHeader() {
  const std::array<uint8_t, 44> header = WavHeader(frequency, dataBytes);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) Failed();
  return !failed;
}
