// Placeholders for the steps of startup_steps.h whose subsystems are not built yet. Each
// body is replaced by the call its comment names when that subsystem arrives.
#include "app/startup_steps.h"

void LoadLoadingTexture() {}  // LoadTexture(LoadingTexture, "loading.tga", 255, 0, 0, 0, 0)
bool LoadTextFont() {
  return false;
}  // LoadFont("font.tga") on TextFont
void AdjustTextFont() {}         // TextFont: advanceAdjust -8, lineAdjust -4
void StartSoundLibrary() {}      // StartSound()
void LoadPlaylistModule(int) {}  // Playlist[index].LoadModule(ModulePaths[index])
void LoadCursorTextures() {
}  // LoadTexture(CursorTexture, "cursor.tga", 255, 0, 0, 0, 0); BuildCursorShadow()
Page* MainPageBackdrop() {
  return nullptr;
}  // &MainPage
void ResetCurrentModule() {}   // CurrentModule = 0
void PlayFirstModule() {}      // Playlist[0].Play()
void AdvancePlaylistStep() {}  // AdvancePlaylist()
int32_t CursorHeight() {
  return 0;
}  // CursorTexture.height
void DrawLoadingTexture(int32_t, int32_t, int32_t) {
}  // DrawTexture(LoadingTexture, x, y, depth, 1.0f)
void DrawShadowTexture(int32_t, int32_t, int32_t) {
}  // DrawTexture(ShadowTexture, x, y, depth, 1.0f)
void DrawCursorTexture(int32_t, int32_t, int32_t) {
}  // DrawTexture(CursorTexture, x, y, depth, 1.0f)
void StopSoundLibrary() {}  // StopSound()
