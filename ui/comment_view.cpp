/*
 * Draws the image last set, at the control's place, if any.
 */
#include "ui/comment_view.h"

void CommentView::Draw(float scale) {
  if (image != nullptr) DrawTexture(*image, x, y, depth, scale);
}
