// A push button: an image that lights up while the cursor is over it. The button does not act
// on input; its screen lights it, the page unlights the others, and the screen acts on its id.
#pragma once

#include <cstdint>

#include "gfx/texture.h"
#include "ui/control.h"

struct ImageButton : Control {
  Texture highlightImage;  // shown while lit
  Texture normalImage;     // shown otherwise
  Texture* currentImage;   // the one of the two that Draw shows, chosen by Refresh
  bool highlighted = false;

  // Loads both images from the current archive with black keyed out and the given alpha for
  // every other pixel. Starts unlit, at depth -1, dirty.
  ImageButton(const char* highlightFile, const char* normalFile, uint8_t alpha);

  void Refresh() override;
  void Draw(float scale) override;

  // Both mark the button dirty, whether or not the state changes.
  void Highlight();
  void Unhighlight();
  bool IsHighlighted() const { return highlighted; }
};
