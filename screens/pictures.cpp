// The pictures gallery: the pack's 16 pictures as thumbnails, three to a row, three rows in
// view, the view moved a row at a time. A click on a thumbnail replaces the screen with its
// full picture, which the keypad zooms and the arrow keys move until the right button or
// Escape closes it.
#include <cstdlib>

#include "archive/extract.h"
#include "contract/layout.h"
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "state/progress.h"
#include "ui/image_button.h"
#include "ui/picture_thumb.h"
#include "ui/scroll_bar.h"

Texture PicturesBackground;
int32_t GalleryTopRow = 0;
bool PictureOpen = false;
int32_t OpenThumbId = -1;
float PictureZoom = 1.0f;

namespace {

constexpr int32_t GalleryCommentId = 8;
// Thumbnail i has control id FirstThumbId + i and sits in row i / 3, column i % 3.
constexpr int32_t FirstThumbId = 10;
constexpr int32_t LastThumbId = FirstThumbId + PictureCount - 1;
constexpr int32_t GalleryColumns = layout::ThumbnailColumns;
constexpr int32_t RowsInView = layout::ThumbnailRowsInView;
constexpr int32_t GalleryRows = (PictureCount + GalleryColumns - 1) / GalleryColumns;  // 6

bool IsThumbId(int32_t id) {
  return id >= FirstThumbId && id <= LastThumbId;
}

PictureThumb* FindThumb(int32_t id) {
  return FindAs<PictureThumb>(PicturesPage, id, ControlKind::PictureThumb);
}

// Hidden thumbnails are parked on the screen's top-right corner point, which the cursor can
// reach and where ControlAt would report the first of them: a hit there on a thumbnail that
// is out of view counts as a hit on nothing.
int32_t VisibleHit(int32_t id) {
  if (!IsThumbId(id)) return id;
  int32_t row = (id - FirstThumbId) / GalleryColumns;
  bool inView = row >= GalleryTopRow && row < GalleryTopRow + RowsInView;
  return inView ? id : -1;
}

// --- The open picture -------------------------------------------------------------------
//
// A shown picture's bottom-left corner lies at (400 + zoom x offsetX, 300 + zoom x offsetY)
// on the screen, its size zoom times the picture's. An arrow key moves the picture by 10
// picture pixels while the edge it would bring into view is still off screen; the last step
// puts that edge on the screen's edge. The test allows for 10 screen pixels, so above zoom 1
// a plain step can carry the edge a little way into the screen. Products are taken in double
// precision; offsets are truncated towards zero.

// The screen's centre, where offset (0, 0) puts the picture's corner: (400, 300).
constexpr double HalfWidth = ScreenWidth / 2;
constexpr double HalfHeight = ScreenHeight / 2;

int32_t Truncated(double value) {
  return static_cast<int32_t>(value);
}

void ZoomPicture() {
  if (KeyDown(VkSubtract) && PictureZoom > 0.1) {
    PictureZoom = static_cast<float>(double{PictureZoom} * 0.8);
  }
  if (KeyDown(VkAdd) && PictureZoom < 5.0) {
    PictureZoom = static_cast<float>(double{PictureZoom} * 1.25);
  }
}

void PanPicture(PictureThumb& thumb) {
  double zoom = PictureZoom;
  double width = thumb.picture.width;
  double height = thumb.picture.height;
  int32_t& offsetX = thumb.offsetX;
  int32_t& offsetY = thumb.offsetY;

  // Up moves the picture up while its bottom edge is below the screen.
  if (KeyDown(VkUp) && zoom * offsetY < -HalfHeight) {
    if (zoom * offsetY + 10 <= -HalfHeight) {
      offsetY += 10;
    } else {
      offsetY = Truncated(-HalfHeight / zoom);
    }
  }
  // Down moves it down while its top edge is above the screen.
  if (KeyDown(VkDown) && zoom * (height + offsetY) > HalfHeight) {
    if (zoom * (height + offsetY) - 10 >= HalfHeight) {
      offsetY -= 10;
    } else {
      offsetY = Truncated(HalfHeight / zoom - height);
    }
  }
  // Right moves it right while its left edge is left of the screen.
  if (KeyDown(VkRight) && zoom * offsetX < -HalfWidth) {
    if (zoom * offsetX + 10 <= -HalfWidth) {
      offsetX += 10;
    } else {
      offsetX = Truncated(-HalfWidth / zoom);
    }
  }
  // Left moves it left while its right edge is right of the screen.
  if (KeyDown(VkLeft) && zoom * (width + offsetX) > HalfWidth) {
    if (zoom * (width + offsetX) - 10 >= HalfWidth) {
      offsetX -= 10;
    } else {
      offsetX = Truncated(HalfWidth / zoom - width);
    }
  }
}

void ClosePicture(PictureThumb* thumb) {
  if (thumb != nullptr) thumb->Close();
  OpenThumbId = -1;
  PictureOpen = false;
  PictureZoom = 1.0f;
  InputState.LastActionTime = InputState.FrameTime;
}

// The thumbnail clears the screen and draws its picture; the page is not drawn.
void OpenPictureFrame() {
  PictureThumb* thumb = FindThumb(OpenThumbId);
  if (thumb != nullptr) thumb->Draw(PictureZoom);
  // One step serves all keys: zoom first, then the moves with the zoom just set.
  if (GatedStep(100)) {
    ZoomPicture();
    if (thumb != nullptr) PanPicture(*thumb);
  }
  if (InputState.MouseState.Buttons[1] != 0 || KeyDown(VkEscape)) ClosePicture(thumb);
}

// --- The thumbnails ---------------------------------------------------------------------

void Click(int32_t id) {
  if (NavigationClick(PicturesPage, ScreenId::Pictures, id)) return;
  PictureThumb* thumb = IsThumbId(id) ? FindThumb(id) : nullptr;
  if (thumb == nullptr) return;  // the comment area, the scroll bar, nothing
  thumb->Open();
  PictureOpen = true;
  OpenThumbId = id;
}

void Hover(int32_t id, CommentView* comment) {
  Control* control = PicturesPage.FindControl(id);
  if (control == nullptr) return;
  switch (control->kind) {
    case ControlKind::ImageButton:
      static_cast<ImageButton*>(control)->Highlight();
      ShowComment(comment, InterfaceComment(id));
      break;
    case ControlKind::ScrollBar: {
      // The lit arrow moves the view by one row each time the long gate opens.
      int32_t state = RestOnScrollBar(*static_cast<ScrollBar*>(control), comment, 800);
      if (state == ScrollDownArrow) LayoutThumbnails(+1);
      if (state == ScrollUpArrow) LayoutThumbnails(-1);
      break;
    }
    case ControlKind::PictureThumb:
      // A left button held down past the click gate leaves the comment alone.
      if (InputState.MouseState.Buttons[0] == 0 && IsThumbId(id)) {
        ShowComment(comment, &PictureComments[id - FirstThumbId]);
      }
      break;
    default:
      break;
  }
}

void GalleryFrame() {
  PicturesPage.DrawPage();
  int32_t id = VisibleHit(PicturesPage.ControlAt(InputState.CursorX, InputState.CursorY));
  CommentView* comment = FindComment(PicturesPage, GalleryCommentId);

  if (LeftClickAccepted()) {
    Click(id);
  } else if (id == -1) {
    RestOnNothing(FindScrollBar(PicturesPage), comment);
  } else {
    Hover(id, comment);
  }
  PicturesPage.ClearHighlights(id);

  if (KeyDown(VkUp) && GatedStep(400)) LayoutThumbnails(-1);
  if (KeyDown(VkDown) && GatedStep(400)) LayoutThumbnails(+1);
  // A notch of the wheel is one row, through the same gate as the keys.
  if (int32_t step = WheelStep(); step != 0 && GatedStep(400)) {
    LayoutThumbnails(step);
    TakeWheelStep(step);
  }
  // Gated, unlike the other screens: the Escape that closed a picture leaves the gallery
  // only when it is still held a while later.
  if ((RightButtonDown() || KeyDown(VkEscape)) && GatedStep(300)) {
    ScreenId = ScreenId::MainMenu;
  }
}

}  // namespace

void BuildPicturesPage() {
  LoadTexture(PicturesBackground, CurrentArchive, entries::PicturesBackground);
  PicturesPage.background = &PicturesBackground;
  AddNavigationButtons(PicturesPage);
  AddScrollBar(PicturesPage);
  // Each thumbnail takes the size of its image; LayoutThumbnails gives it its place.
  for (int32_t i = 0; i < PictureCount; ++i) {
    auto* thumb = new PictureThumb(ThumbnailNames[i], PictureNames[i]);
    thumb->depth = -2;
    if (!PicturesPage.AddControl(thumb, FirstThumbId + i)) delete thumb;
    ShowProgress(static_cast<float>(0.65 + i / 64.0));
  }
  AddCommentArea(PicturesPage, GalleryCommentId);

  GalleryTopRow = 0;
  OpenThumbId = -1;
  PictureOpen = false;
  LayoutThumbnails(0);
}

void LayoutThumbnails(int32_t delta) {
  int64_t top = int64_t{GalleryTopRow} + delta;
  if (top + RowsInView > GalleryRows || top < 0) return;
  GalleryTopRow = static_cast<int32_t>(top);

  // Every thumbnail is parked out of sight first, then the rows in view are placed.
  for (int32_t id = FirstThumbId; id <= LastThumbId; ++id) {
    if (PictureThumb* thumb = FindThumb(id)) {
      thumb->x = 800;
      thumb->y = 600;
      thumb->dirty = true;
    }
  }
  for (int32_t r = 0; r < RowsInView; ++r) {
    for (int32_t c = 0; c < GalleryColumns; ++c) {
      // The last view's empty cells name ids past the last thumbnail: none is found.
      int32_t id = FirstThumbId + GalleryColumns * (GalleryTopRow + r) + c;
      PictureThumb* thumb = FindThumb(id);
      if (thumb == nullptr) continue;
      int32_t w = static_cast<int32_t>(thumb->width);
      int32_t h = static_cast<int32_t>(thumb->height);
      thumb->dirty = true;
      thumb->x = layout::ThumbnailLeft + c * (w + layout::ThumbnailGap);
      thumb->y = layout::ThumbnailTop - r * (h + layout::ThumbnailGap);
    }
  }
}

void PicturesFrame() {
  if (PictureOpen) {
    OpenPictureFrame();
  } else {
    GalleryFrame();
  }
}
