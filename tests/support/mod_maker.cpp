#include "tests/support/mod_maker.h"

#include <algorithm>

namespace {

// Format notes (ProTracker "M.K."): a 20-byte title; 31 sample headers of 30 bytes (name 22,
// length in words 2, finetune 1, volume 1, loop start in words 2, loop length in words 2, all
// big-endian); the number of orders (1) and a restart byte (1); 128 order bytes; "M.K.";
// then each pattern as 64 rows x 4 channels x 4 bytes; then the sample data. A cell's bytes
// are: sample high nibble | period high nibble, period low byte, sample low nibble | effect,
// parameter.
constexpr size_t TitleSize = 20;
constexpr size_t SampleCount = 31;
constexpr size_t SampleHeaderSize = 30;
constexpr uint32_t Rows = 64;
constexpr uint32_t Channels = 4;
constexpr uint32_t SampleWords = 16;
constexpr uint16_t MiddleCPeriod = 428;

void Put16(std::vector<unsigned char>& out, size_t at, uint16_t value) {
  out[at] = static_cast<unsigned char>(value >> 8);
  out[at + 1] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

std::vector<unsigned char> MakeMod(const std::string& title,
                                   const std::vector<std::vector<ModCell>>& patterns) {
  const size_t headerSize = TitleSize + SampleCount * SampleHeaderSize + 2 + 128 + 4;
  const size_t patternSize = Rows * Channels * 4;
  std::vector<unsigned char> mod(headerSize + patterns.size() * patternSize + SampleWords * 2, 0);

  std::copy_n(title.begin(), std::min(title.size(), TitleSize), mod.begin());
  // Sample 1: a square wave at full volume, looping over all of it.
  const size_t sample = TitleSize;
  Put16(mod, sample + 22, SampleWords);
  mod[sample + 25] = 64;
  Put16(mod, sample + 28, SampleWords);

  size_t orders = TitleSize + SampleCount * SampleHeaderSize;
  mod[orders] = static_cast<unsigned char>(patterns.size());
  mod[orders + 1] = 127;
  for (size_t i = 0; i < patterns.size(); ++i) mod[orders + 2 + i] = static_cast<unsigned char>(i);
  std::copy_n("M.K.", 4, mod.begin() + static_cast<long>(orders + 2 + 128));

  for (size_t p = 0; p < patterns.size(); ++p) {
    for (const ModCell& cell : patterns[p]) {
      size_t at = headerSize + p * patternSize + (cell.row * Channels + cell.channel) * 4;
      if (cell.note) {
        mod[at] = static_cast<unsigned char>(MiddleCPeriod >> 8);  // sample 1: high nibble 0
        mod[at + 1] = static_cast<unsigned char>(MiddleCPeriod & 0xFF);
        mod[at + 2] = 0x10;
      }
      mod[at + 2] = static_cast<unsigned char>(mod[at + 2] | (cell.effect & 0x0F));
      mod[at + 3] = cell.parameter;
    }
  }
  size_t data = headerSize + patterns.size() * patternSize;
  for (uint32_t i = 0; i < SampleWords * 2; ++i) mod[data + i] = (i / 4) % 2 ? 0x40 : 0xC0;
  return mod;
}

std::vector<unsigned char> MakeModWithOneTickLastOrder(const std::string& title) {
  return MakeMod(title, {
                            {{0, 0, 0x0F, 250}, {0, 1, 0x0C, 64, true}, {15, 0, 0x0D, 0}},
                            {{0, 0, 0x0F, 1}, {0, 1, 0x0D, 0}},
                        });
}
