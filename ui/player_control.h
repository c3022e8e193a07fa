// The music screen's panel: a frame with rewind, a middle button (pause while music plays, play
// while it is paused) and forward. The panel draws its images, lights the button named by
// hover, and tells which button lies under a point.
#pragma once

#include <cstdint>

#include "contract/layout.h"
#include "gfx/texture.h"
#include "ui/control.h"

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
