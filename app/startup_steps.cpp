// Placeholders for the steps of startup_steps.h whose subsystems are not built yet. Each
// body is replaced by the call its comment names when that subsystem arrives.
#include "app/startup_steps.h"

// LoadTexture(LoadingTexture, "loading.tga", 255, 0, 0, 0, 0)
void LoadLoadingTexture() {}

// return LoadFont("font.tga") on TextFont
bool LoadTextFont() {
  return false;
}

// TextFont.advanceAdjust = -8; TextFont.lineAdjust = -4
void AdjustTextFont() {}

// StartSound()
void StartSoundLibrary() {}

// Playlist[index].LoadModule(ModulePaths[index])
void LoadPlaylistModule(int) {}

// LoadTexture(CursorTexture, "cursor.tga", 255, 0, 0, 0, 0); BuildCursorShadow()
void LoadCursorTextures() {}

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

// return CursorTexture.height
int32_t CursorHeight() {
  return 0;
}

// DrawTexture(LoadingTexture, x, y, depth, 1.0f)
void DrawLoadingTexture(int32_t, int32_t, int32_t) {}

// DrawTexture(ShadowTexture, x, y, depth, 1.0f)
void DrawShadowTexture(int32_t, int32_t, int32_t) {}

// DrawTexture(CursorTexture, x, y, depth, 1.0f)
void DrawCursorTexture(int32_t, int32_t, int32_t) {}

// StopSound()
void StopSoundLibrary() {}
