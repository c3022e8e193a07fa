// The pictures gallery: the thumbnail grid and its view, opening a picture, zooming and
// moving it with the keys, closing it and leaving.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keymap.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "ui/comment_view.h"
#include "ui/picture_thumb.h"
#include "ui/scroll_bar.h"

namespace {

constexpr int32_t ArrowX = 510, LowerArrowY = 390, UpperArrowY = 440;
// Grid places with 40 x 30 thumbnails: columns 10 pixels apart, rows 10 apart.
constexpr int32_t ColumnX[3] = {170, 220, 270};
constexpr int32_t RowY[3] = {375, 335, 295};

PictureThumb& Thumb(int32_t i) {
  return *static_cast<PictureThumb*>(PicturesPage.FindControl(10 + i));
}

class GalleryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    if (PictureOpen) Thumb(OpenThumbId - 10).Close();
    PictureOpen = false;
    OpenThumbId = -1;
    PictureZoom = 1.0f;
    for (int32_t i = 0; i < 16; ++i) Thumb(i).CentrePicture();
    LayoutThumbnails(-GalleryTopRow);
    Bar().SetState(ScrollNoArrow);
    ScreenId = ScreenId::Pictures;
  }
  ScrollBar& Bar() { return *static_cast<ScrollBar*>(PicturesPage.FindControl(9)); }
  const Texture* Comment() { return static_cast<CommentView*>(PicturesPage.FindControl(8))->image; }

  // Opens picture i (its thumbnail in view) with a click.
  void OpenPicture(int32_t i) {
    LayoutThumbnails(i / 3 - GalleryTopRow);
    int32_t row = i / 3 - GalleryTopRow;
    Click(ColumnX[i % 3] + 5, RowY[row] + 5, 1000);
    ASSERT_TRUE(PictureOpen);
    ASSERT_EQ(OpenThumbId, 10 + i);
  }
  // Holds a key through frames 101 ms apart; the zoom after each frame.
  std::vector<float> ZoomSteps(uint32_t key, int frames) {
    PressKey(key);
    std::vector<float> zooms;
    for (int i = 0; i < frames; ++i) {
      Frame(101);
      zooms.push_back(PictureZoom);
    }
    ReleaseKey(key);
    return zooms;
  }
};

// One move by LayoutThumbnails from a top row, and where that leaves the thumbnails.
TEST_F(GalleryTest, LayoutPlacesTheRowsInViewAndParksTheRest) {
  struct Case {
    int32_t from, delta, top;
  } cases[] = {{0, 0, 0}, {0, -1, 0}, {0, +1, 1}, {2, +1, 3}, {3, +1, 3}, {3, -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " by " << c.delta);
    LayoutThumbnails(c.from - GalleryTopRow);
    ASSERT_EQ(GalleryTopRow, c.from);
    LayoutThumbnails(c.delta);
    EXPECT_EQ(GalleryTopRow, c.top);
    for (int32_t i = 0; i < 16; ++i) {
      int32_t row = i / 3 - c.top;
      bool inView = row >= 0 && row < 3;
      EXPECT_EQ(Thumb(i).x, inView ? ColumnX[i % 3] : 800) << "thumbnail " << i;
      EXPECT_EQ(Thumb(i).y, inView ? RowY[row] : 600) << "thumbnail " << i;
    }
  }
  // The last view: 9 to 15, the last one alone in the bottom-left cell.
  LayoutThumbnails(3 - GalleryTopRow);
  EXPECT_EQ(Thumb(9).x, 170);
  EXPECT_EQ(Thumb(9).y, 375);
  EXPECT_EQ(Thumb(15).x, 170);
  EXPECT_EQ(Thumb(15).y, 295);
}

TEST_F(GalleryTest, ArrowsMoveTheViewEvery800msAndKeysEvery400ms) {
  Click(100, 100, 1000);
  Hover(ArrowX, LowerArrowY, 800);
  EXPECT_EQ(GalleryTopRow, 0);
  EXPECT_EQ(Comment(), &InterfaceComments[7]);
  Frame(1);
  EXPECT_EQ(GalleryTopRow, 1);
  EXPECT_EQ(Bar().GetState(), ScrollDownArrow);
  for (int i = 0; i < 10; ++i) Frame(801);
  EXPECT_EQ(GalleryTopRow, 3);  // the last view
  EXPECT_EQ(InputState.LastActionTime, Now());

  // The view drawn: thumbnail 9 where thumbnail 0 was, then the picture's colour.
  EXPECT_TRUE(NearColour(PixelAt(175, 380), {60, 145, 60}));

  Hover(100, 100, 1);
  PressKey(VkUp);
  Frame(399);
  EXPECT_EQ(GalleryTopRow, 3);
  Frame(1);
  EXPECT_EQ(GalleryTopRow, 2);
  for (int i = 0; i < 5; ++i) Frame(401);
  EXPECT_EQ(GalleryTopRow, 0);
  EXPECT_EQ(InputState.LastActionTime, Now());  // Up at the top still stamps
  ReleaseKey(VkUp);
  PressKey(VkDown);
  Frame(401);
  EXPECT_EQ(GalleryTopRow, 1);
}

// One notch of the wheel moves the view a row, through the keys' 400 ms gate.
TEST_F(GalleryTest, TheWheelMovesTheViewARowPerNotch) {
  Click(100, 100, 1000);
  World().TurnWheel(-2 * 120);  // two notches down
  Frame(401);
  EXPECT_EQ(GalleryTopRow, 1);
  Frame(399);
  EXPECT_EQ(GalleryTopRow, 1);
  Frame(2);
  EXPECT_EQ(GalleryTopRow, 2);
  Frame(401);
  EXPECT_EQ(GalleryTopRow, 2);  // two notches, two rows
  World().TurnWheel(120);
  Frame(401);
  EXPECT_EQ(GalleryTopRow, 1);

  // A key tap quicker than a frame is a step too.
  PressKey(VkUp);
  ReleaseKey(VkUp);
  Frame(401);
  EXPECT_EQ(GalleryTopRow, 0);
}

TEST_F(GalleryTest, ThumbnailCommentsAndClicksInsideTheClickGate) {
  Hover(ColumnX[1] + 5, RowY[2] + 5);  // thumbnail 7
  EXPECT_EQ(Comment(), &PictureComments[7]);
  Click(100, 100, 1000);
  // Within 200 ms a click neither opens the thumbnail nor changes the comment.
  Click(ColumnX[0] + 5, RowY[0] + 5, 150);
  EXPECT_FALSE(PictureOpen);
  EXPECT_EQ(Comment(), &PictureComments[7]);
  // Hidden thumbnails wait on the top-right corner point; a hit there counts as nothing.
  Click(800, 600, 1000);
  EXPECT_FALSE(PictureOpen);
  EXPECT_EQ(Thumb(9).x, 800);
}

TEST_F(GalleryTest, AnOpenPictureReplacesThePageUntilEscapeClosesIt) {
  OpenPicture(0);
  Frame();
  // Picture 0 is 156 x 120, centred: x 322 to 477, y 240 to 359. The page is not drawn.
  EXPECT_TRUE(NearColour(PixelAt(400, 300), {230, 120, 10}));
  EXPECT_TRUE(NearColour(PixelAt(321, 300), ClearColour));
  EXPECT_TRUE(NearColour(PixelAt(260, 160), ClearColour));
  EXPECT_TRUE(NearColour(PixelAt(477, 359), {230, 120, 10}));

  // Neither clicks nor navigation act while it is open.
  Click(600, 327, 1000);  // where the back button was
  EXPECT_EQ(ScreenId, ScreenId::Pictures);
  EXPECT_TRUE(PictureOpen);

  PictureZoom = 2.0f;
  Thumb(0).offsetX = -70;
  PressKey(VkEscape);
  Frame(1);
  EXPECT_FALSE(PictureOpen);
  EXPECT_EQ(OpenThumbId, -1);
  EXPECT_EQ(PictureZoom, 1.0f);
  EXPECT_EQ(Thumb(0).offsetX, -70);  // the picture reopens where it was left
  EXPECT_EQ(InputState.LastActionTime, Now());
  // Escape still held leaves the gallery once 300 ms have passed since the close.
  Frame(300);
  EXPECT_EQ(ScreenId, ScreenId::Pictures);
  Frame(1);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  ReleaseKey(VkEscape);

  // The right button closes it too.
  ScreenId = ScreenId::Pictures;
  OpenPicture(2);
  SetButton(1, true);
  Frame(1);
  EXPECT_FALSE(PictureOpen);
}

TEST_F(GalleryTest, KeypadZoomsStepByStepWithinItsLimits) {
  OpenPicture(2);
  // Eleven steps out reach about 0.0859, then the zoom stops; eight steps in reach about 5.96.
  std::vector<float> out = ZoomSteps(VkSubtract, 13);
  EXPECT_NEAR(out[0], 0.8f, 1e-6);
  EXPECT_NEAR(out[10], 0.0859, 1e-4);
  EXPECT_EQ(out[11], out[10]);
  EXPECT_EQ(out[12], out[10]);
  EXPECT_GT(out[9], 0.1f);

  PictureZoom = 1.0f;
  std::vector<float> in = ZoomSteps(VkAdd, 10);
  EXPECT_NEAR(in[7], 5.96, 1e-2);
  EXPECT_LT(in[6], 5.0f);
  EXPECT_EQ(in[8], in[7]);

  // Both keys in one step: 0.8, then 1.25.
  PictureZoom = 1.0f;
  PressKey(VkAdd);
  std::vector<float> both = ZoomSteps(VkSubtract, 1);
  EXPECT_NEAR(both[0], 1.0f, 1e-6);
  ReleaseKey(VkAdd);

  // The step is gated at 100 ms.
  PressKey(VkAdd);
  Frame(101);
  float zoom = PictureZoom;
  Frame(100);
  EXPECT_EQ(PictureZoom, zoom);
  Frame(1);
  EXPECT_GT(PictureZoom, zoom);
}

// The arrow keys move a picture larger than the screen by 10 picture pixels a step while
// the edge it brings in is off screen.
TEST_F(GalleryTest, ArrowKeysMoveAPictureLargerThanTheScreen) {
  struct Case {
    const char* what;
    int32_t picture;
    int zoomInSteps;  // 8 steps: about 5.96
    uint32_t key;
    int32_t startX, startY;
    std::vector<int32_t> offsets;  // the moved offset after each step
  } cases[] = {
      // At zoom 1 the last step brings the edge exactly to the screen's edge.
      {"1000 wide, right",
       1,
       0,
       VkRight,
       -500,
       -10,
       {-490, -480, -470, -460, -450, -440, -430, -420, -410, -400, -400}},
      {"1000 wide, left",
       1,
       0,
       VkLeft,
       -500,
       -10,
       {-510, -520, -530, -540, -550, -560, -570, -580, -590, -600, -600}},
      {"small at zoom 1, up", 0, 0, VkUp, -78, -60, {-60, -60}},
      // At 5.96 a plain step can carry the edge into the screen.
      {"156 x 120 zoomed, up", 0, 8, VkUp, -78, -60, {-50, -50}},
      {"156 x 120 zoomed, down", 0, 8, VkDown, -78, -60, {-70, -70}},
      // The last step sets the offset that puts the edge on the screen's edge.
      {"156 x 120 zoomed, right", 0, 8, VkRight, -78, -60, {-68, -67, -67}},
      // Truncated towards zero, that offset leaves the edge just off screen.
      {"156 x 120 zoomed, left", 0, 8, VkLeft, -78, -60, {-88, -88, -88}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPicture(c.picture);
    PictureThumb& thumb = Thumb(c.picture);
    thumb.offsetX = c.startX;
    thumb.offsetY = c.startY;
    if (c.zoomInSteps > 0) ZoomSteps(VkAdd, c.zoomInSteps);
    PressKey(c.key);
    bool horizontal = c.key == VkLeft || c.key == VkRight;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      Frame(101);
      EXPECT_EQ(horizontal ? thumb.offsetX : thumb.offsetY, c.offsets[i]) << "step " << i;
    }
    ReleaseKey(c.key);
    PressKey(VkEscape);
    Frame(1);
    ReleaseKey(VkEscape);
    Frame(1);
    ScreenId = ScreenId::Pictures;
  }
}

TEST_F(GalleryTest, ClicksOnTheNavigationButtonsRecordTheGallery) {
  Click(600, 297, 1000);
  EXPECT_EQ(ScreenId, ScreenId::Info);
  EXPECT_EQ(QuitBackdrop, &PicturesPage);
  EXPECT_EQ(QuitReturnScreen, ScreenId::Pictures);
  ScreenId = ScreenId::Pictures;
  QuitBackdrop = nullptr;
  Click(600, 327, 1000);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(QuitBackdrop, nullptr);
}

}  // namespace
