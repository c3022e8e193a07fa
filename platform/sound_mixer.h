// Inside the sound layer: the table of loaded modules and the mixing of those that play.
//
// Two threads meet here. The program's thread loads, frees, plays, stops and moves modules;
// one rendering thread (the audio device's, the null output's, or the caller of
// SoundRender) mixes. Each module has its own lock, held while it renders one step or while
// it is moved, so neither side waits longer than one module's render step. The table has a
// separate lock that is only held to look a handle up or to list the playing modules.
#pragma once

#include <libopenmpt/libopenmpt.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One loaded module.
struct Music {
  explicit Music(openmpt_module* module);
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  std::mutex lock;         // guards `module` and the rendering state inside it
  openmpt_module* module;  // the decoder, owned
  std::atomic<bool> playing{false};
  // Order in the low 16 bits, row in the next 16: where rendering has got to, published by
  // the rendering thread after each step (see PublishPosition), so reading it never waits.
  // PositionReadBit is set once the program has read it.
  std::atomic<uint64_t> position{0};
  // Under `lock`: whether the song has played to its end (it then keeps reporting the last
  // position it played, until it is moved).
  bool ended = false;
  uint32_t orders = 0;  // entries in the order list
  std::string title;    // empty when the module has none
  std::string format;   // short format name
};

// Packs an order and a row the way positions are exchanged.
inline uint32_t PackPosition(int32_t order, int32_t row) {
  return (static_cast<uint32_t>(order) & 0xFFFF) | ((static_cast<uint32_t>(row) & 0xFFFF) << 16);
}

inline constexpr uint64_t PositionReadBit = uint64_t{1} << 32;

// Order of a packed position.
inline uint32_t PositionOrder(uint64_t position) {
  return static_cast<uint32_t>(position & 0xFFFF);
}

// Stores a new position for the program to read. One that the program has not read yet is
// kept while the new one lies in an earlier order, so that an order which plays for less than
// the time between two reads is still seen once (the playlist waits for the last order).
void PublishPosition(std::atomic<uint64_t>& published, uint32_t position);

// The position for the program, marked as read.
uint32_t ReadPosition(std::atomic<uint64_t>& published);

class Mixer {
 public:
  Mixer();

  // Takes a module into the table and returns its new handle.
  uint32_t Add(std::shared_ptr<Music> music);
  // The module of a handle, or null for 0 and for handles no longer in the table.
  std::shared_ptr<Music> Find(uint32_t handle);
  // Takes the module out of the table; null when it was not there.
  std::shared_ptr<Music> Remove(uint32_t handle);
  // Takes every module out of the table.
  void RemoveAll();

  // Renders `frames` frames of every playing module at `rate` samples per second and writes
  // their sum into `out` as interleaved stereo floats. Called by one thread at a time.
  void Mix(float* out, uint32_t frames, int32_t rate);

 private:
  // Renders one module into `out` (added to what is there) and publishes its position.
  void MixOne(Music& music, float* out, uint32_t frames, int32_t rate);

  std::mutex tableLock;
  std::map<uint32_t, std::shared_ptr<Music>> table;
  uint32_t lastHandle = 0;

  // Used only by the rendering thread; sized once so that mixing does not allocate.
  std::vector<std::shared_ptr<Music>> playingNow;
  std::vector<float> scratch;
};

// The layer's one mixer, which lives as long as the process.
Mixer& SoundMixer();
// The output's sample rate, or 0 while no output is open.
int32_t SoundRate();
