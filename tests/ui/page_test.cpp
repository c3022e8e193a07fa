/*
 * Puts controls on a page and checks how it finds them by point or id, unlights its buttons and
 * draws everything. The hit-test and lookup tests use bare rectangles and read no pixels; the
 * drawing tests fill textures with solid colours and sample the screen. AddControl takes over a
 * control it accepts, so the tests keep plain pointers only to inspect it while the page lives.
 * Order of adding matters: the earlier control wins a hit test or an id lookup, the later one is
 * drawn on top.
 */
#include "ui/page.h"

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"
#include "ui/comment_view.h"
#include "ui/image_button.h"
#include "ui/scroll_bar.h"

namespace {
// A control with a rectangle and nothing to draw.
Control* Box(int32_t x, int32_t y, uint32_t width, uint32_t height) {
  // With no image set this control draws nothing. The caller owns it until a page accepts it.
  auto* control = new CommentView;
  control->x = x;
  control->y = y;
  control->width = width;
  control->height = height;
  return control;
}

// Images that no archive holds: the button loads nothing and still hit-tests and lights.
ImageButton* Button() {
  return new ImageButton("missing_h.tga", "missing_n.tga", 255);
}
}  // namespace

TEST(Page, ControlAtTestsAllFourEdgesInclusive) {
  Page page;
  // The edges are x 545 to 545 + 110 = 655 and y 315 to 340, so 111 columns and 26 rows answer.
  page.AddControl(Box(545, 315, 110, 25), 7);
  struct Case {
    int32_t px, py, id;
  } cases[] = {
      {545, 315, 7},  {655, 340, 7},  {600, 330, 7},  {545, 340, 7},  {655, 315, 7},
      {544, 320, -1}, {656, 320, -1}, {600, 341, -1}, {600, 314, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page.ControlAt(c.px, c.py), c.id) << c.px << ", " << c.py;
  }
}

TEST(Page, ControlAtPrefersTheControlAddedFirst) {
  Page page;
  page.AddControl(Box(100, 100, 50, 20), 1);  // right edge at 150
  page.AddControl(Box(150, 100, 50, 20), 2);  // shares the edge x = 150
  page.AddControl(Box(120, 90, 10, 40), 3);   // lies under control 1 where they overlap
  EXPECT_EQ(page.ControlAt(150, 110), 1);
  EXPECT_EQ(page.ControlAt(151, 110), 2);
  EXPECT_EQ(page.ControlAt(125, 110), 1);
  EXPECT_EQ(page.ControlAt(125, 95), 3);
  EXPECT_EQ(Page().ControlAt(0, 0), -1);
}

TEST(Page, ControlAtDoesNotWrapAtTheEdgesOfTheNumberRange) {
  Page page;
  // In 32 bits the right edge would wrap to 2147483641, one less than x itself, and no point could
  // hit the control.
  page.AddControl(Box(INT32_MAX - 5, 0, UINT32_MAX, 10), 1);
  page.AddControl(Box(-100, -100, 50, 50), 2);
  EXPECT_EQ(page.ControlAt(INT32_MAX, 5), 1);
  // Control 2 ends at -50. Added as unsigned 32-bit numbers, -100 + 50 gives 4294967246, and an
  // unsigned comparison would then let (0, 5) count as inside it.
  EXPECT_EQ(page.ControlAt(0, 5), -1);
  EXPECT_EQ(page.ControlAt(-75, -75), 2);
}

TEST(Page, AddControlIgnoresAThirtyFirstControl) {
  Page page;
  for (int32_t i = 0; i < 30; ++i) EXPECT_TRUE(page.AddControl(Box(0, 0, 1, 1), 100 + i));
  Control* extra = Box(0, 0, 1, 1);
  // An id unlike the one passed below shows that a refused control is left unchanged.
  extra->id = 55;
  EXPECT_FALSE(page.AddControl(extra, 200));
  EXPECT_EQ(page.count, 30);
  EXPECT_EQ(extra->id, 55);
  EXPECT_EQ(page.FindControl(200), nullptr);
  delete extra;  // not taken: still the caller's
}

TEST(Page, FindControlGivesTheFirstWithTheId) {
  Page page;
  Control* first = Box(0, 0, 1, 1);
  page.AddControl(first, 4);
  // A duplicate id is accepted, but a lookup by id does not reach this second control.
  page.AddControl(Box(0, 0, 1, 1), 4);
  EXPECT_EQ(page.FindControl(4), first);
  EXPECT_EQ(first->id, 4);
  EXPECT_EQ(page.FindControl(5), nullptr);
}

TEST(Page, ClearHighlightsKeepsTheHotButtonAndTouchesOnlyButtons) {
  Page page;
  ImageButton* hot = Button();
  ImageButton* other = Button();
  ImageButton* unlit = Button();
  auto* bar = new ScrollBar;
  page.AddControl(hot, 3);
  page.AddControl(other, 4);
  page.AddControl(unlit, 5);
  page.AddControl(bar, 6);
  hot->Highlight();
  other->Highlight();
  // Highlight marked two buttons dirty. Refreshing all four controls clears the flags, so one
  // found set later was set by ClearHighlights.
  for (Control* control : {static_cast<Control*>(hot), static_cast<Control*>(other),
                           static_cast<Control*>(unlit), static_cast<Control*>(bar)}) {
    control->Refresh();
  }

  // The argument is the id of the button to keep, not its index: the hot button has id 3 but was
  // added first.
  page.ClearHighlights(3);
  EXPECT_TRUE(hot->IsHighlighted());
  EXPECT_FALSE(hot->dirty);
  EXPECT_FALSE(other->IsHighlighted());
  EXPECT_TRUE(other->dirty);
  EXPECT_FALSE(unlit->dirty);  // already unlit: not touched
  EXPECT_FALSE(bar->dirty);
  EXPECT_EQ(bar->GetState(), 2);
}

// The background is centred, halves rounded down; the controls are drawn over it.
TEST(Page, DrawPageCentresTheBackground) {
  REQUIRE_GL();
  const Rgba backgroundColour{200, 40, 40, 255};
  // On the 800 x 600 screen, 780 x 580 leaves (800 - 780) / 2 = 10 on each side. For 799 the gap
  // of 1 halves to 0; halving the sizes separately would give 400 - 399 = 1.
  struct Case {
    uint32_t width, height;
    int left, bottom;
  } cases[] = {{780, 580, 10, 10}, {799, 599, 0, 0}, {64, 30, 368, 285}};
  for (const Case& c : cases) {
    Texture background;
    FillTexture(background, c.width, c.height, backgroundColour);
    Page page;
    page.background = &background;
    ClearScreen();
    page.DrawPage();
    const int right = c.left + static_cast<int>(c.width) - 1;
    const int top = c.bottom + static_cast<int>(c.height) - 1;
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(ScreenColour(c.left, c.bottom), backgroundColour);
    EXPECT_EQ(ScreenColour(right, top), backgroundColour);
    EXPECT_EQ(ScreenColour(right + 1, top + 1), ClearColour);
    // With an offset of 0 there is no pixel left of or below the background to sample.
    if (c.left > 0) {
      EXPECT_EQ(ScreenColour(c.left - 1, c.bottom - 1), ClearColour);
    }
  }
}

TEST(Page, DrawPageDrawsControlsInOrderOverTheBackground) {
  REQUIRE_GL();
  Texture background;
  FillTexture(background, 800, 600, Rgba{10, 10, 200, 255});
  const Rgba firstColour{0, 200, 0, 255}, secondColour{250, 250, 0, 255};
  Page page;
  page.background = &background;
  ImageButton* first = Button();
  ImageButton* second = Button();
  FillTexture(first->normalImage, 40, 40, firstColour);
  FillTexture(second->normalImage, 40, 40, secondColour);
  // The first button covers columns 100 to 139 and the second 120 to 159, so x = 110 shows the
  // first alone and x = 130 lies in their overlap.
  first->x = 100, first->y = 100;
  second->x = 120, second->y = 100;
  page.AddControl(first, 1);
  page.AddControl(second, 2);
  ClearScreen();
  page.DrawPage();
  EXPECT_EQ(ScreenColour(50, 50), (Rgba{10, 10, 200, 255}));
  EXPECT_EQ(ScreenColour(110, 110), firstColour);
  EXPECT_EQ(ScreenColour(130, 110), secondColour);  // drawn later, on top
}

// A background that failed to load draws nothing; the controls are drawn all the same.
TEST(Page, DrawPageWithAnEmptyBackgroundDrawsTheControls) {
  REQUIRE_GL();
  Page page;
  ImageButton* button = Button();
  FillTexture(button->normalImage, 20, 20, Rgba{0, 200, 0, 255});
  button->x = 10, button->y = 10;
  page.AddControl(button, 1);
  Texture empty;
  page.background = &empty;
  ClearScreen();
  page.DrawPage();
  EXPECT_EQ(ScreenColour(15, 15), (Rgba{0, 200, 0, 255}));
  // A centred background of any size would cover this point.
  EXPECT_EQ(ScreenColour(400, 300), ClearColour);
}
