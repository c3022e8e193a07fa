/*
 * Setters only record a new hover code or paused flag and set dirty; the next Draw then calls
 * Refresh, which turns both values into three image pointers. Those pointers aim at the panel's
 * own textures, so no image is loaded after construction. Hit testing needs no refresh: ButtonAt
 * reads paused directly and so answers for a new flag even before the next draw.
 */
#include "ui/player_control.h"

#include <initializer_list>

#include "archive/extract.h"

PlayerControl::PlayerControl() : Control(ControlKind::PlayerControl) {
  LoadTexture(forwardNormal, CurrentArchive, entries::ForwardNormal);
  LoadTexture(forwardHot, CurrentArchive, entries::ForwardLit);
  LoadTexture(rewindNormal, CurrentArchive, entries::RewindNormal);
  LoadTexture(rewindHot, CurrentArchive, entries::RewindLit);
  LoadTexture(playNormal, CurrentArchive, entries::PlayNormal);
  LoadTexture(playHot, CurrentArchive, entries::PlayLit);
  LoadTexture(pauseNormal, CurrentArchive, entries::PauseNormal);
  LoadTexture(pauseHot, CurrentArchive, entries::PauseLit);
  LoadTexture(frameImage, CurrentArchive, entries::PlayerFrame);
  hover = PlayerNoButton;
  paused = false;
  dirty = true;
}

void PlayerControl::Refresh() {
  // Starting from the unlit images puts out the button lit before, since the switch replaces at
  // most one pointer.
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
  const int32_t middleLeft = paused ? PlayerPlayBand.left : PlayerPauseBand.left;
  const int32_t buttonY = y + PlayerButtonBottom;
  DrawTexture(frameImage, x, y, depth, scale);
  DrawTexture(*currentRewind, x + PlayerRewindBand.left, buttonY, depth, scale);
  DrawTexture(*currentMiddle, x + middleLeft, buttonY, depth, scale);
  DrawTexture(*currentForward, x + PlayerForwardBand.left, buttonY, depth, scale);
}

int32_t PlayerControl::ButtonAt(int32_t px, int32_t py) const {
  // In 64 bits, so that no edge plus offset wraps.
  const int64_t dx = int64_t{px} - x, dy = int64_t{py} - y;
  if (dy < PlayerButtonBottom || dy > PlayerButtonTop) return PlayerNoButton;
  const PlayerBand& middleBand = paused ? PlayerPlayBand : PlayerPauseBand;
  // Bands include both edges and are tried in this order, so a column shared by two bands would go
  // to the earlier one.
  for (const PlayerBand* band : {&PlayerRewindBand, &middleBand, &PlayerForwardBand}) {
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
  // The code is stored unchecked; one that matches no case in Refresh, such as PlayerNoButton,
  // lights nothing.
  hover = code;
  dirty = true;
}
