#include "ui/player_control.h"

#include <initializer_list>

namespace {
// Layout, relative to the panel's (x, y). Every button is drawn at ButtonBottom; the hit
// bands share the rows ButtonBottom to ButtonTop and span Left to Right across, inclusive.
constexpr int32_t ButtonBottom = 5;
constexpr int32_t ButtonTop = 20;

struct Band {
  int32_t code;
  int32_t left;  // also where the image is drawn
  int32_t right;
};
constexpr Band RewindBand{PlayerRewind, 10, 34};
constexpr Band PauseBand{PlayerPause, 52, 63};
constexpr Band PlayBand{PlayerPlay, 48, 66};
constexpr Band ForwardBand{PlayerForward, 80, 104};
}  // namespace

PlayerControl::PlayerControl() : Control(ControlKind::PlayerControl) {
  LoadTexture(forwardNormal, "ff_n.tga", 255, 1, 0, 0, 0);
  LoadTexture(forwardHot, "ff_h.tga", 255, 1, 0, 0, 0);
  LoadTexture(rewindNormal, "rw_n.tga", 255, 1, 0, 0, 0);
  LoadTexture(rewindHot, "rw_h.tga", 255, 1, 0, 0, 0);
  LoadTexture(playNormal, "play_n.tga", 255, 1, 0, 0, 0);
  LoadTexture(playHot, "play_h.tga", 255, 1, 0, 0, 0);
  LoadTexture(pauseNormal, "pause_n.tga", 255, 1, 0, 0, 0);
  LoadTexture(pauseHot, "pause_h.tga", 255, 1, 0, 0, 0);
  LoadTexture(frameImage, "mus_border.tga", 255, 1, 0, 0, 0);
  hover = PlayerNoButton;
  paused = false;
  dirty = true;
}

void PlayerControl::Refresh() {
  currentForward = &forwardNormal;
  currentRewind = &rewindNormal;
  currentMiddle = paused ? &playNormal : &pauseNormal;
  // The lit middle image follows hover alone, not `paused`.
  switch (hover) {
    case PlayerForward:
      currentForward = &forwardHot;
      break;
    case PlayerPause:
      currentMiddle = &pauseHot;
      break;
    case PlayerRewind:
      currentRewind = &rewindHot;
      break;
    case PlayerPlay:
      currentMiddle = &playHot;
      break;
    default:
      break;
  }
  dirty = false;
}

void PlayerControl::Draw(float scale) {
  if (dirty) Refresh();
  const int32_t middleLeft = paused ? PlayBand.left : PauseBand.left;
  const int32_t buttonY = y + ButtonBottom;
  DrawTexture(frameImage, x, y, depth, scale);
  DrawTexture(*currentRewind, x + RewindBand.left, buttonY, depth, scale);
  DrawTexture(*currentMiddle, x + middleLeft, buttonY, depth, scale);
  DrawTexture(*currentForward, x + ForwardBand.left, buttonY, depth, scale);
}

int32_t PlayerControl::ButtonAt(int32_t px, int32_t py) const {
  // In 64 bits, so that no edge plus offset wraps.
  const int64_t dx = int64_t{px} - x, dy = int64_t{py} - y;
  if (dy < ButtonBottom || dy > ButtonTop) return PlayerNoButton;
  const Band& middleBand = paused ? PlayBand : PauseBand;
  for (const Band* band : {&RewindBand, &middleBand, &ForwardBand}) {
    if (band->left <= dx && dx <= band->right) return band->code;
  }
  return PlayerNoButton;
}

void PlayerControl::SetPaused(bool flag) {
  if (flag == paused) return;
  paused = flag;
  dirty = true;
}

void PlayerControl::SetHover(int32_t code) {
  if (code == hover) return;
  hover = code;
  dirty = true;
}
