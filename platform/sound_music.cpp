// The module calls of the sound layer: load, play, stop, move, ask and free.
#include <memory>
#include <string>

#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_prepared.h"

namespace {

// A metadata text of the decoder, copied; empty when it has none.
std::string Metadata(openmpt_module* module, const char* key) {
  const char* text = openmpt_module_get_metadata(module, key);
  if (text == nullptr) return {};
  std::string copy(text);
  openmpt_free_string(text);
  return copy;
}

// Bytes of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The decoder hands texts out as UTF-8; the viewer's font draws one glyph per byte of
// Latin-1. Each character becomes its Latin-1 byte, or '?' when Latin-1 has none (and for
// each byte of a broken sequence), so that a title takes one glyph per character again.
std::string Latin1FromUtf8(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t length = SequenceLength(lead);
    bool whole = length > 0 && i + length <= text.size();
    // The lead byte's payload bits: all 7 of an ASCII byte, fewer for a longer sequence.
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; whole && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    if (!whole) {
      bytes += '?';
      ++i;
      continue;
    }
    bytes += code != 0 && code <= 0xFF ? static_cast<char>(code) : '?';
    i += length;
  }
  return bytes;
}

// True when the order exists, names a pattern and that pattern has the row.
bool HasPosition(openmpt_module* module, int32_t order, int32_t row) {
  if (order >= openmpt_module_get_num_orders(module)) return false;
  int32_t pattern = openmpt_module_get_order_pattern(module, order);
  return row < openmpt_module_get_pattern_num_rows(module, pattern);
}

}  // namespace

uint32_t SoundMusicLoad(int32_t memory, const void* file, uint64_t offset, uint32_t length,
                        uint32_t) {
  if (SoundRate() == 0 || memory == 0 || file == nullptr || length == 0) return 0;
  const auto* start = static_cast<const uint8_t*>(file) + offset;
  // The decoder keeps its own copy of everything it needs from the file. A module read ahead
  // from this very block is taken instead of reading it again.
  openmpt_module* module = TakePreparedModule(start, length);
  if (module == nullptr) module = ReadModule(start, length);
  if (module == nullptr) return 0;
  // At the song's end the decoder stops rather than play a short fade-out, during which it
  // would report the position it would go on from (order 0 row 0, or a jump's target) as if
  // it were playing there. So the end is seen the moment it comes, and the module keeps
  // reporting its last position.
  openmpt_module_ctl_set_text(module, "play.at_end", "stop");
  auto music = std::make_shared<Music>(module);
  music->orders = static_cast<uint32_t>(openmpt_module_get_num_orders(module));
  music->title = Latin1FromUtf8(Metadata(module, "title"));
  music->format = Metadata(module, "type");
  return SoundMixer().Add(std::move(music));
}

uint32_t SoundMusicGetLength(uint32_t handle, int32_t unit) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr || unit != 0) return 0;
  return music->orders;
}

int32_t SoundMusicPlay(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr) return 0;
  music->playing.store(true);
  return 1;
}

int32_t SoundMusicStop(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr) return 0;
  // Taking the lock waits for a render step in progress, so the position is final on return.
  std::lock_guard<std::mutex> guard(music->lock);
  music->playing.store(false);
  return 1;
}

int32_t SoundMusicSetPosition(uint32_t handle, uint64_t position) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr || position >> 32 != 0) return 0;
  auto order = static_cast<int32_t>(position & 0xFFFF);
  auto row = static_cast<int32_t>((position >> 16) & 0xFFFF);
  std::lock_guard<std::mutex> guard(music->lock);
  if (!HasPosition(music->module, order, row)) return 0;
  openmpt_module_set_position_order_row(music->module, order, row);
  music->ended = false;
  music->position.store(PackPosition(order, row));
  return 1;
}

uint64_t SoundMusicGetPosition(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr) return 0;
  return ReadPosition(music->position);
}

const char* SoundMusicGetName(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr || music->title.empty()) return nullptr;
  // The text lives in the module, which outlives this reference until it is freed.
  return music->title.c_str();
}

const char* SoundMusicGetFormat(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Find(handle);
  if (music == nullptr) return nullptr;
  return music->format.c_str();
}

int32_t SoundMusicFree(uint32_t handle) {
  std::shared_ptr<Music> music = SoundMixer().Remove(handle);
  if (music == nullptr) return 0;
  // Silence it at once: the rendering thread may still hold a reference for one step.
  std::lock_guard<std::mutex> guard(music->lock);
  music->playing.store(false);
  return 1;
}
