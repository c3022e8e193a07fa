// Placeholders for the steps of startup_steps.h whose subsystems are not built yet. Each
// body is replaced by the call its comment names when that subsystem arrives.
#include "app/startup_steps.h"

// StartSound()
void StartSoundLibrary() {}

// Playlist[index].LoadModule(ModulePaths[index])
void LoadPlaylistModule(int) {}

// return &MainPage
Page* MainPageBackdrop() {
  return nullptr;
}

// CurrentModule = 0
void ResetCurrentModule() {}

// Playlist[0].Play()
void PlayFirstModule() {}

// AdvancePlaylist()
void AdvancePlaylistStep() {}

// StopSound()
void StopSoundLibrary() {}
