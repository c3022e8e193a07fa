// The music screen's panel: a frame with rewind, a middle button (pause while music plays, play
// while it is paused) and forward. The panel draws its images, lights the button named by
// hover, and tells which button lies under a point.
#pragma once

#include <cstdint>

#include "gfx/texture.h"
#include "ui/control.h"

// Button codes, as ButtonAt returns them and SetHover takes them.
inline constexpr int32_t PlayerNoButton = 0;
inline constexpr int32_t PlayerForward = 1;
inline constexpr int32_t PlayerPause = 2;
inline constexpr int32_t PlayerRewind = 3;
inline constexpr int32_t PlayerPlay = 4;

// Layout, relative to the panel's (x, y). Every button is drawn at PlayerButtonBottom; the hit
// bands share the rows PlayerButtonBottom to PlayerButtonTop and span left to right across,
// inclusive, so a button image is right - left + 1 pixels wide and PlayerButtonTop -
// PlayerButtonBottom + 1 high.
inline constexpr int32_t PlayerButtonBottom = 5;
inline constexpr int32_t PlayerButtonTop = 20;

struct PlayerBand {
  int32_t code;
  int32_t left;  // also where the image is drawn
  int32_t right;
};
inline constexpr PlayerBand PlayerRewindBand{PlayerRewind, 10, 34};
inline constexpr PlayerBand PlayerPauseBand{PlayerPause, 52, 63};
inline constexpr PlayerBand PlayerPlayBand{PlayerPlay, 48, 66};
inline constexpr PlayerBand PlayerForwardBand{PlayerForward, 80, 104};

struct PlayerControl : Control {
  Texture forwardNormal;                     // "ff_n.tga"
  Texture pauseNormal;                       // "pause_n.tga"
  Texture rewindNormal;                      // "rw_n.tga"
  Texture playNormal;                        // "play_n.tga"
  Texture frameImage;                        // "mus_border.tga", the panel's frame
  Texture forwardHot;                        // "ff_h.tga"
  Texture pauseHot;                          // "pause_h.tga"
  Texture rewindHot;                         // "rw_h.tga"
  Texture playHot;                           // "play_h.tga"
  Texture* currentForward = &forwardNormal;  // chosen by Refresh
  Texture* currentMiddle = &pauseNormal;     // play or pause, chosen by Refresh
  Texture* currentRewind = &rewindNormal;    // chosen by Refresh
  bool paused = false;                       // the middle button offers play
  int32_t hover = PlayerNoButton;            // the button drawn lit

  // Loads the nine images from the current archive with black keyed out; nothing lit, not
  // paused, dirty (the first draw chooses the images).
  PlayerControl();

  void Refresh() override;
  // The frame at (x, y), then rewind, middle and forward at their places of the layout.
  void Draw(float scale) override;

  // The code of the button whose band holds the point, 0 for none. Only the middle band that
  // matches `paused` takes part: pause while playing, play while paused.
  int32_t ButtonAt(int32_t px, int32_t py) const;
  // Both mark the panel dirty only when the value changes.
  void SetPaused(bool flag);
  bool IsPaused() const { return paused; }
  void SetHover(int32_t code);
  int32_t GetHover() const { return hover; }
};
