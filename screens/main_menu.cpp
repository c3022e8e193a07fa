// The main menu: the first screen after loading. Three large buttons (about, pictures,
// music), three small ones (info, help, exit) and a comment area that names the button under
// the cursor. Its build also loads every comment image, since all screens share them.
#include "archive/extract.h"
#include "contract/layout.h"
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "state/progress.h"
#include "ui/image_button.h"

Texture MainBackground;

namespace {

constexpr int32_t MainCommentId = 8;

struct MenuButton {
  ButtonImages images;
  ScreenRect place;
  int32_t target;  // the screen a click leads to
};

// Indexed by control id; the comment of button n is InterfaceComments entry n.
constexpr MenuButton MenuButtons[] = {
    {entries::AboutButton, layout::AboutButton, ScreenId::About},
    {entries::PicturesButton, layout::PicturesButton, ScreenId::Pictures},
    {entries::MusicButton, layout::MusicButton, ScreenId::Music},
    {entries::InfoButton, layout::InfoButton, ScreenId::Info},
    {entries::HelpButton, layout::HelpButton, ScreenId::Help},
    {entries::ExitButton, layout::ExitButton, ScreenId::Quit},
};
constexpr int32_t MenuButtonCount = sizeof MenuButtons / sizeof MenuButtons[0];

// Comment images are drawn over the page with their black ground keyed out.
void LoadComments(Texture* textures, const char* const* names, int32_t count, double progress,
                  double progressStep) {
  for (int32_t i = 0; i < count; ++i) {
    ShowProgress(static_cast<float>(progress + i * progressStep));
    LoadTexture(textures[i], CurrentArchive, entries::Keyed(names[i]));
  }
}

void Hover(int32_t hit, CommentView* comment) {
  if (hit == -1) {
    ShowComment(comment, nullptr);
    return;
  }
  auto* button = FindAs<ImageButton>(MainPage, hit, ControlKind::ImageButton);
  if (button == nullptr) return;  // the comment area: the comment shown stays
  button->Highlight();
  ShowComment(comment, InterfaceComment(hit));
}

}  // namespace

void BuildMainPage() {
  LoadTexture(MainBackground, CurrentArchive, entries::MainBackground);
  MainPage.background = &MainBackground;
  for (int32_t id = 0; id < MenuButtonCount; ++id) {
    const MenuButton& b = MenuButtons[id];
    PlaceControl(MainPage, NewButton(b.images), id, b.place);
  }
  AddCommentArea(MainPage, MainCommentId);

  LoadComments(InterfaceComments, InterfaceCommentNames, InterfaceCommentCount, 0.3,
               0.006222222222222222);
  LoadComments(PictureComments, PictureCommentNames, PictureCount, 0.356, 0.00625);
  LoadComments(ModuleComments, ModuleCommentNames, ModuleCount, 0.456, 0.006285714285714285);
}

void MainFrame() {
  MainPage.DrawPage();
  CommentView* comment = FindComment(MainPage, MainCommentId);
  int32_t hit = MainPage.ControlAt(InputState.CursorX, InputState.CursorY);

  // A click renews the stamp wherever it lands, and stands in for hovering in its frame.
  if (LeftClickAccepted()) {
    if (hit >= 0 && hit < MenuButtonCount) {
      RecordForQuit(MainPage, ScreenId::MainMenu);
      ScreenId = MenuButtons[hit].target;
    }
  } else {
    Hover(hit, comment);
  }
  MainPage.ClearHighlights(hit);

  if ((KeyDown(VkEscape) || RightButtonDown()) && GatedStep(400)) {
    RecordForQuit(MainPage, ScreenId::MainMenu);
    ScreenId = ScreenId::Quit;
  }
}
