// The main menu driven through the real loop: clicks lead to their screens, the shared stamp
// holds back clicks and the quit request, hovering lights a button and shows its comment.
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "ui/comment_view.h"
#include "ui/image_button.h"

namespace {

using MainMenuTest = ScreenTest;

const Texture* ShownComment() {
  return static_cast<CommentView*>(MainPage.FindControl(8))->image;
}

bool Lit(int32_t id) {
  return static_cast<ImageButton*>(MainPage.FindControl(id))->IsHighlighted();
}

TEST_F(MainMenuTest, ClickLeadsToTheButtonsScreenAndRecordsTheMenu) {
  struct Case {
    int32_t x, y;
    int32_t screen;
  } cases[] = {
      {300, 325, ScreenId::About}, {245, 315, ScreenId::About},     // lower-left corner
      {450, 335, ScreenId::About}, {300, 280, ScreenId::Pictures},  // upper-right corner
      {300, 235, ScreenId::Music}, {600, 297, ScreenId::Info},
      {600, 265, ScreenId::Help},  {600, 232, ScreenId::Quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.x << ", " << c.y);
    ScreenId = ScreenId::MainMenu;
    QuitBackdrop = nullptr;
    QuitReturnScreen = -1;
    Click(c.x, c.y, 1000);
    EXPECT_EQ(ScreenId, c.screen);
    EXPECT_EQ(QuitBackdrop, &MainPage);
    EXPECT_EQ(QuitReturnScreen, ScreenId::MainMenu);
    EXPECT_EQ(InputState.LastActionTime, Now());
  }
}

// A press and release that both fall between two frames (a tap on a touchpad, a quick
// click) still counts: the button reads as pressed in the next frame, released in the one
// after.
TEST_F(MainMenuTest, AQuickClickBetweenTwoFramesOpensTheGallery) {
  Hover(340, 280, 1000);
  World().TapButton(0);
  Frame();
  EXPECT_EQ(ScreenId, ScreenId::Pictures);
  EXPECT_EQ(InputState.MouseState.Buttons[0], ButtonPressed);
  Frame(1000);
  EXPECT_EQ(InputState.MouseState.Buttons[0], 0);
  EXPECT_EQ(ScreenId, ScreenId::Pictures);
}

TEST_F(MainMenuTest, ClickOnNothingStampsAndHoldsBackTheNextClickFor200ms) {
  Click(100, 100, 1000);
  uint32_t stamp = Now();
  EXPECT_EQ(InputState.LastActionTime, stamp);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(QuitBackdrop, nullptr);

  // 200 ms later the click is taken for hovering: the button lights, nothing is left.
  Click(300, 325, 200);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(InputState.LastActionTime, stamp);
  EXPECT_TRUE(Lit(0));
  EXPECT_EQ(ShownComment(), &InterfaceComments[0]);

  Click(300, 325, 1);
  EXPECT_EQ(ScreenId, ScreenId::About);
}

TEST_F(MainMenuTest, HoverLightsTheButtonAndShowsItsComment) {
  Hover(600, 232);  // exit
  EXPECT_TRUE(Lit(5));
  EXPECT_EQ(ShownComment(), &InterfaceComments[5]);

  // The lit image shows from the next draw on.
  Hover(300, 325);  // about
  EXPECT_TRUE(Lit(0));
  EXPECT_FALSE(Lit(5));
  Frame();
  EXPECT_TRUE(NearColour(PixelAt(300, 325), HighlightColour));
  EXPECT_TRUE(NearColour(PixelAt(600, 232), ButtonColour));

  // Over the comment area the comment stays; the button goes dark.
  Hover(200, 150);
  EXPECT_EQ(ShownComment(), &InterfaceComments[0]);
  EXPECT_FALSE(Lit(0));

  // Over empty space the comment goes.
  Hover(100, 100);
  EXPECT_EQ(ShownComment(), nullptr);
  EXPECT_TRUE(NearColour(PixelAt(400, 300), MainColour));
}

TEST_F(MainMenuTest, EscapeOrRightButtonOpensTheQuitDialogOnce400msHavePassed) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "right button");
    ScreenId = ScreenId::MainMenu;
    QuitBackdrop = nullptr;
    Click(100, 100, 1000);  // the stamp
    if (escape) {
      PressKey(VkEscape);
    } else {
      SetButton(1, true);
    }
    Frame(400);
    EXPECT_EQ(ScreenId, ScreenId::MainMenu);
    Frame(1);
    EXPECT_EQ(ScreenId, ScreenId::Quit);
    EXPECT_EQ(QuitBackdrop, &MainPage);
    EXPECT_EQ(QuitReturnScreen, ScreenId::MainMenu);
    EXPECT_EQ(InputState.LastActionTime, Now());
    ReleaseKey(VkEscape);
    SetButton(1, false);
  }
}

// A click and the quit request in one frame: the click's stamp keeps the request out.
TEST_F(MainMenuTest, AClickInTheSameFrameHoldsTheQuitRequestBack) {
  PressKey(VkEscape);
  Click(100, 100, 1000);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  Frame(401);
  EXPECT_EQ(ScreenId, ScreenId::Quit);
}

}  // namespace
