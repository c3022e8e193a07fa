// A vertical pair of arrow buttons with a middle piece between them. The bar does not scroll
// anything: it lights at most one arrow according to its state and tells which arrow lies
// under a point. States and hit results share their numbers.
#pragma once

#include <cstdint>

#include "gfx/texture.h"
#include "ui/control.h"

inline constexpr int32_t ScrollUpArrow = 0;
inline constexpr int32_t ScrollDownArrow = 1;
inline constexpr int32_t ScrollNoArrow = 2;

struct ScrollBar : Control {
  Texture upLit;                  // "scroll_up_on.tga"
  Texture upUnlit;                // "scroll_up_off.tga"
  Texture middle;                 // "scroll_mid.tga"
  Texture downLit;                // "scroll_dn_on.tga"
  Texture downUnlit;              // "scroll_dn_off.tga"
  Texture* currentUp;             // drawn and hit-tested, chosen by Refresh
  Texture* currentDown;           // drawn and hit-tested, chosen by Refresh
  int32_t state = ScrollNoArrow;  // 0 upper arrow lit, 1 lower arrow lit, anything else neither

  // Loads the five images from the current archive with black keyed out; nothing lit, dirty.
  ScrollBar();

  void Refresh() override;
  // Stacks the lower arrow from one pixel above y, the middle piece on its top row and the
  // upper arrow on the middle piece's top row. Always at scale 1, whatever scale is passed.
  void Draw(float scale) override;

  // Marks the bar dirty only when the state changes.
  void SetState(int32_t value);
  int32_t GetState() const { return state; }
  // 1 over the lower arrow's band, 0 over the upper arrow's band, else 2. Both bands span the
  // upper arrow's width; each lies one pixel below where its arrow is drawn.
  int32_t ArrowAt(int32_t px, int32_t py) const;
};
