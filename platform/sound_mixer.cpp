#include "platform/sound_mixer.h"

#include <algorithm>

namespace {

// Frames rendered per decoder call at most: 1024 frames are 23 ms at 44.1 kHz.
constexpr uint32_t StepFrames = 1024;
// Steps per second at least, so that the position is taken at least every 5 ms: less than
// the shortest row (one tick, 9.8 ms at the fastest tempo of 255 beats per minute), so that
// every row that plays is seen by some step.
constexpr int32_t PositionStepsPerSecond = 200;
// Modules mixed at once without the rendering thread allocating.
constexpr size_t ExpectedModules = 64;

// Frames of one step at `rate`.
uint32_t StepAt(int32_t rate) {
  auto frames = static_cast<uint32_t>(rate / PositionStepsPerSecond);
  return std::clamp(frames, 1u, StepFrames);
}

// After each step, the song's position as the decoder reports it, unless the song has ended.
// The decoder stops at the song's end (see SoundMusicLoad): a read that comes back short has
// reached it, and the decoder then reports the position it would go on from. From then on
// the module keeps the last position it played, so that its last order stays visible.
void NoteProgress(Music& music, bool fullRead) {
  if (music.ended) return;
  if (!fullRead) {
    music.ended = true;
    return;
  }
  PublishPosition(music.position, PackPosition(openmpt_module_get_current_order(music.module),
                                               openmpt_module_get_current_row(music.module)));
}

}  // namespace

void PublishPosition(std::atomic<uint64_t>& published, uint32_t position) {
  uint64_t seen = published.load();
  do {
    bool read = (seen & PositionReadBit) != 0;
    if (!read && PositionOrder(position) < PositionOrder(seen)) return;
  } while (!published.compare_exchange_weak(seen, position));
}

uint32_t ReadPosition(std::atomic<uint64_t>& published) {
  return static_cast<uint32_t>(published.fetch_or(PositionReadBit));
}

Music::Music(openmpt_module* decoder) : module(decoder) {}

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
  const uint32_t stepFrames = StepAt(rate);
  for (uint32_t done = 0; done < frames;) {
    uint32_t step = std::min(frames - done, stepFrames);
    std::lock_guard<std::mutex> guard(music.lock);
    // Stopped or freed since it was listed: it keeps the position it has.
    if (!music.playing.load(std::memory_order_relaxed)) return;
    size_t got =
        openmpt_module_read_interleaved_float_stereo(music.module, rate, step, scratch.data());
    float* target = out + size_t{done} * 2;
    for (size_t i = 0; i < got * 2; ++i) target[i] += scratch[i];
    NoteProgress(music, got == step);
    if (got < step) return;
    done += step;
  }
}
