// The info, about and help pages: the click table of each, scrolling by the arrows (a row
// each time more than 12 ms have passed) and by the keys (8 ms), the way back.
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "ui/comment_view.h"
#include "ui/image_button.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_image.h"

namespace {

// Points on the controls of a text page.
constexpr int32_t LowerArrowX = 510, LowerArrowY = 390;
constexpr int32_t UpperArrowY = 440;
constexpr int32_t BarMiddleY = 415;
// The window's top row on the screen: y 200 + 255 - 1.
constexpr int32_t WindowTop = 454;

struct TextScreen {
  int32_t screen;
  Page* page;
};
const TextScreen TextScreens[] = {
    {ScreenId::Info, &InfoPage}, {ScreenId::About, &AboutPage}, {ScreenId::Help, &HelpPage}};

class TextPagesTest : public ScreenTest {
 protected:
  void Open(const TextScreen& text) {
    page = text.page;
    ScreenId = text.screen;
    // Back to the top of the text, nothing lit.
    while (Window().scroll > 0) Window().Scroll(-1);
    Bar().SetState(ScrollNoArrow);
  }
  ScrollImage& Window() { return *static_cast<ScrollImage*>(page->FindControl(8)); }
  ScrollBar& Bar() { return *static_cast<ScrollBar*>(page->FindControl(9)); }
  const Texture* Comment() { return static_cast<CommentView*>(page->FindControl(10))->image; }

  Page* page = &AboutPage;
};

TEST_F(TextPagesTest, ClickTable) {
  enum Id { Info, Help, Exit, Back, Text, Bar, Comment, Nothing };
  struct Point {
    int32_t x, y;
  } points[] = {{600, 297}, {600, 265},        {600, 232}, {600, 327},
                {300, 300}, {510, BarMiddleY}, {300, 150}, {100, 100}};
  struct Case {
    int32_t screen;
    Id id;
    int32_t target;  // -1: the screen stays
    bool records;
  } cases[] = {
      {ScreenId::Info, Info, -1, false},
      {ScreenId::Info, Help, ScreenId::Help, true},
      {ScreenId::Info, Exit, ScreenId::Quit, true},
      {ScreenId::Info, Back, ScreenId::MainMenu, false},
      {ScreenId::About, Info, ScreenId::Info, true},
      {ScreenId::About, Help, ScreenId::Help, true},
      {ScreenId::About, Exit, ScreenId::Quit, true},
      {ScreenId::About, Back, ScreenId::MainMenu, false},
      {ScreenId::Help, Info, ScreenId::Info, true},
      {ScreenId::Help, Help, -1, false},
      {ScreenId::Help, Exit, ScreenId::Quit, true},
      {ScreenId::Help, Back, ScreenId::MainMenu, false},
      {ScreenId::About, Text, -1, false},
      {ScreenId::About, Bar, -1, false},
      {ScreenId::About, Comment, -1, false},
      {ScreenId::About, Nothing, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << c.screen << ", control " << c.id);
    Open(TextScreens[c.screen - ScreenId::Info]);
    QuitBackdrop = nullptr;
    QuitReturnScreen = -1;
    Click(points[c.id].x, points[c.id].y, 1000);
    EXPECT_EQ(ScreenId, c.target == -1 ? c.screen : c.target);
    EXPECT_EQ(QuitBackdrop, c.records ? page : nullptr);
    EXPECT_EQ(QuitReturnScreen, c.records ? c.screen : -1);
    EXPECT_EQ(InputState.LastActionTime, Now());
    EXPECT_EQ(Window().scroll, 0);  // a click on the bar scrolls nothing
  }
}

TEST_F(TextPagesTest, TheOwnButtonLightsAndShowsItsCommentButLeadsNowhere) {
  Open(TextScreens[0]);  // info
  Hover(600, 297);
  EXPECT_TRUE(static_cast<ImageButton*>(page->FindControl(3))->IsHighlighted());
  EXPECT_EQ(Comment(), &InterfaceComments[3]);
}

TEST_F(TextPagesTest, RestingOnAnArrowScrollsARowOnceMoreThan12msHavePassed) {
  Open(TextScreens[1]);
  Click(100, 100, 1000);  // the stamp
  Hover(LowerArrowX, LowerArrowY, 12);
  EXPECT_EQ(Window().scroll, 0);
  EXPECT_EQ(Comment(), &InterfaceComments[7]);
  EXPECT_EQ(Bar().GetState(), ScrollNoArrow);
  Frame(1);
  EXPECT_EQ(Window().scroll, 1);
  EXPECT_EQ(Bar().GetState(), ScrollDownArrow);
  EXPECT_EQ(InputState.LastActionTime, Now());
  Frame(13);
  EXPECT_EQ(Window().scroll, 2);
  // The window's top row shows the image row scroll rows below the image's top.
  Frame(5);
  EXPECT_EQ(Window().scroll, 2);
  EXPECT_TRUE(NearColour(PixelAt(300, WindowTop), {100, 2, 50}, 0));

  // Each row stamps the time, so a click is taken for hovering while rows go by.
  SetButton(0, true);
  for (int i = 0; i < 20; ++i) Frame(13);
  EXPECT_EQ(Window().scroll, 22);
  SetButton(0, false);

  // At the bottom the arrow stays lit and stamps, and the text stays.
  for (int i = 0; i < 50; ++i) Frame(13);
  EXPECT_EQ(Window().scroll, static_cast<int32_t>(TextImageHeight - 255));
  EXPECT_EQ(InputState.LastActionTime, Now());

  // The upper arrow scrolls back; at the top it lights and stamps and nothing moves.
  Hover(LowerArrowX, UpperArrowY, 13);
  EXPECT_EQ(Comment(), &InterfaceComments[8]);
  EXPECT_EQ(Window().scroll, static_cast<int32_t>(TextImageHeight - 256));
  while (Window().scroll > 0) Window().Scroll(-1);
  Frame(13);
  EXPECT_EQ(Window().scroll, 0);
  EXPECT_EQ(Bar().GetState(), ScrollUpArrow);
  EXPECT_EQ(InputState.LastActionTime, Now());

  // Over the middle piece the comment stays and the arrows go dark at the next step.
  Hover(LowerArrowX, BarMiddleY, 13);
  EXPECT_EQ(Comment(), &InterfaceComments[8]);
  EXPECT_EQ(Bar().GetState(), ScrollNoArrow);

  // Over the text nothing changes; over nothing the comment empties and the bar goes dark.
  Hover(LowerArrowX, UpperArrowY, 13);
  Hover(300, 300, 13);
  EXPECT_EQ(Comment(), &InterfaceComments[8]);
  EXPECT_EQ(Bar().GetState(), ScrollUpArrow);
  Hover(100, 100, 13);
  EXPECT_EQ(Comment(), nullptr);
  EXPECT_EQ(Bar().GetState(), ScrollNoArrow);
}

TEST_F(TextPagesTest, UpAndDownKeysScrollARowOnceMoreThan8msHavePassed) {
  Open(TextScreens[2]);
  Click(100, 100, 1000);
  PressKey(VkDown);
  Frame(8);
  EXPECT_EQ(Window().scroll, 0);
  Frame(1);
  EXPECT_EQ(Window().scroll, 1);
  Frame(9);
  EXPECT_EQ(Window().scroll, 2);

  // Both keys held: Up takes the step, and Down fails its test in the same frame.
  PressKey(VkUp);
  Frame(9);
  EXPECT_EQ(Window().scroll, 1);
  Frame(9);
  EXPECT_EQ(Window().scroll, 0);
  Frame(9);  // at the top Up does nothing but stamp
  EXPECT_EQ(Window().scroll, 0);
  EXPECT_EQ(InputState.LastActionTime, Now());
}

// A key pressed and released between two frames (a tap quicker than a frame) is one step.
TEST_F(TextPagesTest, AKeyTapBetweenTwoFramesScrollsOneRow) {
  Open(TextScreens[0]);
  Click(100, 100, 1000);
  PressKey(VkDown);
  ReleaseKey(VkDown);
  Frame(9);
  EXPECT_EQ(Window().scroll, 1);
  Frame(9);
  EXPECT_EQ(Window().scroll, 1);
  EXPECT_EQ(InputState.Keys[VkDown], 0);
}

// One notch of the wheel is one step of Down or Up, through the keys' gate: notches that
// come faster than the gate wait for it, none is lost.
TEST_F(TextPagesTest, TheWheelScrollsARowPerNotchThroughTheKeysGate) {
  for (const TextScreen& text : TextScreens) {
    SCOPED_TRACE(text.screen);
    Open(text);
    Click(100, 100, 1000);
    World().TurnWheel(-3 * 120);  // three notches towards the user: down
    Frame(9);
    EXPECT_EQ(Window().scroll, 1);
    Frame(8);  // the gate is shut
    EXPECT_EQ(Window().scroll, 1);
    Frame(1);
    EXPECT_EQ(Window().scroll, 2);
    Frame(9);
    EXPECT_EQ(Window().scroll, 3);
    Frame(9);
    EXPECT_EQ(Window().scroll, 3);  // three notches, three rows
    World().TurnWheel(120);         // one away from the user: up
    Frame(9);
    EXPECT_EQ(Window().scroll, 2);
    World().TurnWheel(60);  // half a notch does nothing yet
    Frame(9);
    EXPECT_EQ(Window().scroll, 2);
    World().TurnWheel(60);
    Frame(9);
    EXPECT_EQ(Window().scroll, 1);
  }
}

TEST_F(TextPagesTest, EscapeOrRightButtonReturnsToTheMenuAtOnceAndStamps) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "right button");
    Open(TextScreens[1]);
    Click(100, 100, 1000);
    if (escape) {
      PressKey(VkEscape);
    } else {
      SetButton(1, true);
    }
    Frame(1);
    EXPECT_EQ(ScreenId, ScreenId::MainMenu);
    EXPECT_EQ(InputState.LastActionTime, Now());
    EXPECT_EQ(QuitBackdrop, nullptr);
    ReleaseKey(VkEscape);
    SetButton(1, false);
    Frame();
  }
}

}  // namespace
