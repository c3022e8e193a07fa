#include "screens/screens.h"

int32_t ScreenId = ScreenId::MainMenu;
Page* QuitBackdrop = nullptr;
int32_t QuitReturnScreen = ScreenId::MainMenu;

FrameOperation FrameOperationFor(int32_t screen) {
  switch (screen) {
    case ScreenId::MainMenu:
      return MainFrame;
    case ScreenId::Info:
      return InfoFrame;
    case ScreenId::About:
      return AboutFrame;
    case ScreenId::Help:
      return HelpFrame;
    case ScreenId::Music:
      return MusicFrame;
    case ScreenId::Pictures:
      return PicturesFrame;
    case ScreenId::Quit:
      return QuitFrame;
    default:
      return nullptr;
  }
}
