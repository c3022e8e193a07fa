#include "platform/sound_mixer.h"

#include <algorithm>

namespace {

// Frames rendered per decoder call: 1024 frames are 23 ms at 44.1 kHz.
constexpr uint32_t StepFrames = 1024;
// Modules mixed at once without the rendering thread allocating.
constexpr size_t ExpectedModules = 64;

}  // namespace

Music::Music(openmpt_module* module) : module(module) {}

Music::~Music() {
  openmpt_module_destroy(module);
}

Mixer::Mixer() : scratch(StepFrames * 2) {
  playingNow.reserve(ExpectedModules);
}

uint32_t Mixer::Add(std::shared_ptr<Music> music) {
  std::lock_guard<std::mutex> guard(tableLock);
  // Handles count up and skip 0; after four billion loads they would come round again.
  if (++lastHandle == 0) ++lastHandle;
  table[lastHandle] = std::move(music);
  return lastHandle;
}

std::shared_ptr<Music> Mixer::Find(uint32_t handle) {
  std::lock_guard<std::mutex> guard(tableLock);
  auto found = table.find(handle);
  return found == table.end() ? nullptr : found->second;
}

std::shared_ptr<Music> Mixer::Remove(uint32_t handle) {
  std::lock_guard<std::mutex> guard(tableLock);
  auto found = table.find(handle);
  if (found == table.end()) return nullptr;
  std::shared_ptr<Music> music = std::move(found->second);
  table.erase(found);
  return music;
}

void Mixer::RemoveAll() {
  std::map<uint32_t, std::shared_ptr<Music>> gone;
  {
    std::lock_guard<std::mutex> guard(tableLock);
    gone.swap(table);
  }
  // The decoders are destroyed here, outside the table lock.
}

void Mixer::Mix(float* out, uint32_t frames, int32_t rate) {
  std::fill(out, out + size_t{frames} * 2, 0.0f);
  {
    std::lock_guard<std::mutex> guard(tableLock);
    for (const auto& [handle, music] : table) {
      if (music->playing.load(std::memory_order_relaxed)) playingNow.push_back(music);
    }
  }
  for (const auto& music : playingNow) MixOne(*music, out, frames, rate);
  // A module freed meanwhile may be destroyed here, when its last reference goes.
  playingNow.clear();
}

void Mixer::MixOne(Music& music, float* out, uint32_t frames, int32_t rate) {
  for (uint32_t done = 0; done < frames;) {
    uint32_t step = std::min(frames - done, StepFrames);
    std::lock_guard<std::mutex> guard(music.lock);
    // Stopped or freed since it was listed: it keeps the position it has.
    if (!music.playing.load(std::memory_order_relaxed)) return;
    size_t got =
        openmpt_module_read_interleaved_float_stereo(music.module, rate, step, scratch.data());
    float* target = out + size_t{done} * 2;
    for (size_t i = 0; i < got * 2; ++i) target[i] += scratch[i];
    // A short read means the song has ended inside this step; the decoder then reports its
    // start position again, so the module keeps the last position it played.
    if (got < step) return;
    music.position.store(PackPosition(openmpt_module_get_current_order(music.module),
                                      openmpt_module_get_current_row(music.module)),
                         std::memory_order_relaxed);
    done += step;
  }
}
