// The comment area of a screen: draws one image chosen from outside, or nothing. The screens
// point it every frame at the comment image of the control under the cursor.
#pragma once

#include "gfx/texture.h"
#include "ui/control.h"

struct CommentView : Control {
  const Texture* image = nullptr;  // not owned: the comment image tables own the images

  CommentView() : Control(ControlKind::CommentView) {}

  void Refresh() override { dirty = false; }
  // Draws the image at the view's place when there is one. Needs no refresh.
  void Draw(float scale) override;

  // The next draw shows the new image (or nothing for null); the view is not marked dirty.
  void SetImage(const Texture* texture) { image = texture; }
};
