// The quit dialog: a translucent panel with "yes" and "no" over the page of the screen that
// opened it, which stays visible but inactive. "Yes" ends the program after this frame; "no"
// returns to the screen that opened the dialog. No key and no right button closes it.
#include "platform/input_source.h"
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "ui/image_button.h"

Texture QuitBackground;

namespace {

constexpr int32_t YesId = 0;
constexpr int32_t NoId = 1;
// The panel and its buttons let the page behind them show through.
constexpr uint8_t PanelAlpha = 190;

}  // namespace

void BuildQuitPage() {
  LoadTexture(QuitBackground, "quit.tga", PanelAlpha, 0, 0, 0, 0);
  QuitPage.background = &QuitBackground;
  PlaceControl(QuitPage, new ImageButton("yes_h.tga", "yes_n.tga", PanelAlpha), YesId,
               layout::YesButton, -1);
  PlaceControl(QuitPage, new ImageButton("no_h.tga", "no_n.tga", PanelAlpha), NoId,
               layout::NoButton, -1);
}

void QuitFrame() {
  // The opening screen's page as that screen left it: its frame does not run meanwhile.
  if (QuitBackdrop != nullptr) QuitBackdrop->DrawPage();
  QuitPage.DrawPage();
  int32_t hit = QuitPage.ControlAt(InputState.CursorX, InputState.CursorY);

  if (LeftClickAccepted()) {
    // The quit request waits behind this frame: the loop ends when it takes it.
    if (hit == YesId) Input().PostQuit();
    if (hit == NoId) ScreenId = QuitReturnScreen;
    QuitPage.ClearHighlights(hit);
    return;
  }
  auto* button = FindAs<ImageButton>(QuitPage, hit, ControlKind::ImageButton);
  if (button != nullptr) button->Highlight();
  QuitPage.ClearHighlights(hit);
}
