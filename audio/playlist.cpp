#include "audio/playlist.h"

#include "platform/sound.h"

ModuleSlot Playlist[PlaylistLength];
int32_t CurrentModule = 0;

namespace {

constexpr uint32_t OutputFrequency = 44100;

}  // namespace

void StartSound() {
  if (SoundInit(SoundDefaultDevice, OutputFrequency, 0, nullptr) == 0) {
    SoundInit(SoundNullDevice, OutputFrequency, 0, nullptr);
  }
  SoundStart();
}

void StopSound() {
  SoundFree();
}

void AdvancePlaylist() {
  ModuleSlot& current = Playlist[CurrentModule];
  uint32_t position = current.GetPosition();
  // The last order is the length minus one, taken as a signed number: a slot whose length
  // is 0 (nothing loaded) compares with -1 and never moves on by itself.
  int32_t lastOrder = static_cast<int32_t>(current.length & 0xFFFF) - 1;
  if (static_cast<int32_t>(position & 0xFFFF) != lastOrder) return;
  // Move on as soon as the last order is reached, without waiting for it to finish.
  current.Stop();
  current.SetPosition(0);
  CurrentModule = CurrentModule == PlaylistLength - 1 ? 0 : CurrentModule + 1;
  Playlist[CurrentModule].Play();
}
