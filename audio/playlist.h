// The module playlist: the pack's modules, loaded from the pack archive at start-up and
// played one after another, wrapping from the last back to the first, on every screen.
#pragma once

#include <cstdint>

#include "contract/manifest.h"

// One playlist entry: a module handed to the sound layer.
struct ModuleSlot {
  // The extracted module file; set only while LoadModule runs.
  uint8_t* data = nullptr;
  // The sound layer's handle of the module; 0 when the slot holds none.
  uint32_t handle = 0;
  // The module's length in orders as the sound layer reported it at load time.
  uint32_t length = 0;

  ModuleSlot() = default;
  ModuleSlot(const ModuleSlot&) = delete;
  ModuleSlot& operator=(const ModuleSlot&) = delete;
  ~ModuleSlot() { Release(); }

  // Extracts entry `name` from the current archive and loads it. When the extraction fails
  // the slot stays empty; when the layer cannot load the bytes the handle stays 0.
  void LoadModule(const char* name);
  // Hands an extracted module file (allocated with std::malloc) to the sound layer and
  // releases it: the part of LoadModule after the extraction.
  void LoadModuleBlock(uint8_t* block, uint32_t size);

  // The sound layer's results; every caller ignores them.
  int32_t Play();
  int32_t Stop();  // keeps the position
  int32_t SetPosition(uint32_t position);

  // Order in the low 16 bits, row in the high 16.
  uint32_t GetPosition();
  // The module's title, or null when it has none.
  const char* ModuleName();

  // Frees the module in the sound layer and empties the slot.
  void Release();
};

inline constexpr int32_t PlaylistLength = ModuleCount;

// Entry i holds the module that ModulePaths entry i names.
extern ModuleSlot Playlist[PlaylistLength];
// The index of the module that plays or is paused.
extern int32_t CurrentModule;

// Starts the sound output: the default device, or the null output when that fails.
void StartSound();
// Releases the sound output and every module still loaded.
void StopSound();
// Once per frame: when the current module has reached its last order, rewinds it and plays
// the next one.
void AdvancePlaylist();
