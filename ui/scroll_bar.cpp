/*
 * A state change only marks the bar dirty, and the next Draw has Refresh point currentUp and
 * currentDown at lit or unlit images. Draw and ArrowAt both measure the stack through those
 * pointers. The constructor sets them too, so ArrowAt can be called before the first draw.
 */
#include "ui/scroll_bar.h"

#include "archive/extract.h"

ScrollBar::ScrollBar() : Control(ControlKind::ScrollBar) {
  LoadTexture(downLit, CurrentArchive, entries::ScrollDownLit);
  LoadTexture(downUnlit, CurrentArchive, entries::ScrollDownUnlit);
  LoadTexture(upLit, CurrentArchive, entries::ScrollUpLit);
  LoadTexture(upUnlit, CurrentArchive, entries::ScrollUpUnlit);
  LoadTexture(middle, CurrentArchive, entries::ScrollMiddle);
  state = ScrollNoArrow;
  currentUp = &upUnlit;
  currentDown = &downUnlit;
  dirty = true;
}

void ScrollBar::Refresh() {
  currentUp = state == ScrollUpArrow ? &upLit : &upUnlit;
  currentDown = state == ScrollDownArrow ? &downLit : &downUnlit;
  dirty = false;
}

void ScrollBar::Draw(float) {
  if (dirty) Refresh();
  const int32_t downHeight = static_cast<int32_t>(currentDown->height);
  const int32_t middleHeight = static_cast<int32_t>(middle.height);
  // With y 100, a lower arrow 16 high and a middle 50 high, the pieces start at 101, 116 and 165,
  // each overlapping the one below by a row.
  DrawTexture(*currentUp, x, y + downHeight + middleHeight - 1, depth, 1.0f);
  DrawTexture(middle, x, y + downHeight, depth, 1.0f);
  DrawTexture(*currentDown, x, y + 1, depth, 1.0f);
}

void ScrollBar::SetState(int32_t value) {
  if (value == state) return;
  state = value;
  dirty = true;
}

int32_t ScrollBar::ArrowAt(int32_t px, int32_t py) const {
  // In 64 bits, so that no sum of edges and sizes wraps.
  const int64_t left = x, bottom = y;
  if (px < left || px > left + currentUp->width) return ScrollNoArrow;
  const int64_t downTop = bottom + currentDown->height;
  // Tested first, so the lower arrow wins the shared row if the middle piece has no height.
  if (bottom <= py && py <= downTop) return ScrollDownArrow;
  const int64_t upBottom = downTop + middle.height;
  if (upBottom <= py && py <= upBottom + currentUp->height) return ScrollUpArrow;
  return ScrollNoArrow;
}
