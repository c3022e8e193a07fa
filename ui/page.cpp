/*
 * Keeps a screen's controls in one array whose order decides everything: drawing runs from first
 * to last, while lookups by id or point stop at the first match. The page deletes what AddControl
 * accepted.
 */
#include "ui/page.h"

#include "contract/layout.h"
#include "gfx/texture.h"
#include "ui/image_button.h"

Page::~Page() {
  for (int32_t i = count - 1; i >= 0; --i) delete controls[i];
}

bool Page::AddControl(Control* control, int32_t id) {
  // Tested before the id is written, so a refused control is unchanged.
  if (control == nullptr || count >= PageCapacity) return false;
  control->id = id;
  controls[count++] = control;
  return true;
}

Control* Page::FindControl(int32_t id) const {
  for (int32_t i = 0; i < count; ++i) {
    if (controls[i]->id == id) return controls[i];
  }
  return nullptr;
}

namespace {
// Inclusive on all four edges. Compared in 64 bits so that x + width cannot wrap.
bool Contains(const Control& control, int32_t px, int32_t py) {
  int64_t left = control.x, bottom = control.y;
  // With x 10 and width 20, both 10 and 30 are inside.
  return left <= px && px <= left + control.width && bottom <= py && py <= bottom + control.height;
}

// (screen - image) / 2 rounded down, so that an image of odd size leans to the lower left.
int32_t CentredEdge(int32_t screen, uint32_t image) {
  // The shift rounds down where division would truncate toward zero: screen 600 and image 603 give
  // -2, not -1.
  return static_cast<int32_t>((int64_t{screen} - image) >> 1);
}
}  // namespace

int32_t Page::ControlAt(int32_t px, int32_t py) const {
  for (int32_t i = 0; i < count; ++i) {
    if (Contains(*controls[i], px, py)) return controls[i]->id;
  }
  return -1;
}

void Page::ClearHighlights(int32_t hotId) {
  for (int32_t i = 0; i < count; ++i) {
    // The kind is tested first because the cast below is unchecked.
    if (controls[i]->kind != ControlKind::ImageButton || controls[i]->id == hotId) continue;
    auto* button = static_cast<ImageButton*>(controls[i]);
    if (button->IsHighlighted()) button->Unhighlight();
  }
}

void Page::DrawPage() {
  if (background != nullptr) {
    DrawTexture(*background, CentredEdge(ScreenWidth, background->width),
                CentredEdge(ScreenHeight, background->height), backgroundDepth, 1.0f);
  }
  for (int32_t i = 0; i < count; ++i) controls[i]->Draw(1.0f);
}
