// The quit dialog over the screen that opened it: "no" goes back there, "yes" ends the loop
// once the frame is done, nothing else closes it.
#include <gtest/gtest.h>

#include "app/shell.h"
#include "platform/keymap.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "ui/image_button.h"

namespace {

using QuitDialogTest = ScreenTest;

constexpr int32_t ExitX = 600, ExitY = 232;  // the exit button on every screen
constexpr int32_t NoX = 395, NoY = 270;

// What a pixel of the panel shows over a backdrop colour: the panel at alpha 190.
Rgb PanelOver(const Rgb& backdrop) {
  Rgb blended;
  for (int i = 0; i < 3; ++i) {
    blended[i] = static_cast<uint8_t>((QuitColour[i] * 190 + backdrop[i] * 65 + 127) / 255);
  }
  return blended;
}

TEST_F(QuitDialogTest, NoReturnsToTheScreenThatOpenedIt) {
  struct Case {
    int32_t screen;
    Page* page;
    Rgb background;
  } cases[] = {
      {ScreenId::MainMenu, &MainPage, MainColour},
      {ScreenId::About, &AboutPage, AboutColour},
      {ScreenId::Help, &HelpPage, HelpColour},
      {ScreenId::Music, &MusicPage, MusicColour},
      {ScreenId::Pictures, &PicturesPage, PicturesColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "opened from screen " << c.screen);
    ScreenId = c.screen;
    Click(ExitX, ExitY, 1000);
    ASSERT_EQ(ScreenId, ScreenId::Quit);
    EXPECT_EQ(QuitBackdrop, c.page);
    EXPECT_EQ(QuitReturnScreen, c.screen);

    // The opening click holds back a click in the dialog for 200 ms.
    Click(NoX, NoY, 200);
    EXPECT_EQ(ScreenId, ScreenId::Quit);
    // The page behind, and the translucent panel over it.
    EXPECT_TRUE(NearColour(PixelAt(530, 300), c.background));
    EXPECT_TRUE(NearColour(PixelAt(495, 300), PanelOver(c.background)));

    Click(NoX, NoY, 1);
    EXPECT_EQ(ScreenId, c.screen);
  }
}

TEST_F(QuitDialogTest, ClicksAreTakenByTheButtonsRectanglesEdgesIncluded) {
  enum Result { Stays, ReturnsToMenu, Quits };
  struct Case {
    int32_t x, y;
    Result result;
  } cases[] = {
      {340, 260, ReturnsToMenu}, {450, 283, ReturnsToMenu}, {395, 284, Stays}, {395, 294, Stays},
      {339, 270, Stays},         {451, 305, Stays},         {340, 295, Quits}, {450, 318, Quits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.x << ", " << c.y);
    ScreenId = ScreenId::Quit;
    QuitBackdrop = &MainPage;
    QuitReturnScreen = ScreenId::MainMenu;
    Click(c.x, c.y, 1000);
    EXPECT_EQ(InputState.LastActionTime, Now());  // every accepted click stamps
    EXPECT_EQ(ScreenId, c.result == ReturnsToMenu ? ScreenId::MainMenu : ScreenId::Quit);
    EXPECT_EQ(World().QuitPosted(), c.result == Quits);
    if (c.result == Quits) {
      EXPECT_EQ(RunFrames(1), 0);  // the loop takes the request
    }
  }
}

TEST_F(QuitDialogTest, YesEndsTheLoopOnceItsFrameIsPresented) {
  ScreenId = ScreenId::Quit;
  QuitBackdrop = &MainPage;
  uint32_t presented = World().FramesPresented();
  Click(395, 305, 1000);
  EXPECT_EQ(World().FramesPresented(), presented + 1);
  EXPECT_TRUE(World().QuitPosted());
  // The next turn of the loop takes the quit request: no further frame runs.
  World().SetTime(Now() + 16);
  EXPECT_EQ(RunFrames(5), 0);
  EXPECT_EQ(World().FramesPresented(), presented + 1);
}

TEST_F(QuitDialogTest, EscapeAndTheRightButtonLeaveItOpen) {
  ScreenId = ScreenId::MainMenu;
  PressKey(VkEscape);
  Frame(1000);
  ASSERT_EQ(ScreenId, ScreenId::Quit);
  SetButton(1, true);
  for (int i = 0; i < 5; ++i) Frame(500);
  EXPECT_EQ(ScreenId, ScreenId::Quit);

  // Hovering lights the button under the cursor only.
  Hover(NoX, NoY);
  Hover(395, 305);
  auto* yes = static_cast<ImageButton*>(QuitPage.FindControl(0));
  auto* no = static_cast<ImageButton*>(QuitPage.FindControl(1));
  EXPECT_TRUE(yes->IsHighlighted());
  EXPECT_FALSE(no->IsHighlighted());
}

}  // namespace
