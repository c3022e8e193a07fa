// The main menu: the first screen after loading. Three large buttons (about, pictures,
// music), three small ones (info, help, exit) and a comment area that names the button under
// the cursor. Its build also loads every comment image, since all screens share them.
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
  const char* highlighted;
  const char* normal;
  ScreenRect place;
  int32_t target;  // the screen a click leads to
};

// Indexed by control id; the comment of button n is InterfaceComments entry n.
constexpr MenuButton MenuButtons[] = {
    {"about_h.tga", "about_n.tga", layout::AboutButton, ScreenId::About},
    {"pic_h.tga", "pic_n.tga", layout::PicturesButton, ScreenId::Pictures},
    {"mus_h.tga", "mus_n.tga", layout::MusicButton, ScreenId::Music},
    {"info_h.tga", "info_n.tga", layout::InfoButton, ScreenId::Info},
    {"help_h.tga", "help_n.tga", layout::HelpButton, ScreenId::Help},
    {"exit_h.tga", "exit_n.tga", layout::ExitButton, ScreenId::Quit},
};
constexpr int32_t MenuButtonCount = sizeof MenuButtons / sizeof MenuButtons[0];

// Comment images are drawn over the page with their black ground keyed out.
void LoadComments(Texture* textures, const char* const* names, int32_t count, double progress,
                  double progressStep) {
  for (int32_t i = 0; i < count; ++i) {
    ShowProgress(static_cast<float>(progress + i * progressStep));
    LoadTexture(textures[i], names[i], 255, 1, 0, 0, 0);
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
  LoadTexture(MainBackground, "main.tga", 255, 0, 0, 0, 0);
  MainPage.background = &MainBackground;
  for (int32_t id = 0; id < MenuButtonCount; ++id) {
    const MenuButton& b = MenuButtons[id];
    PlaceControl(MainPage, new ImageButton(b.highlighted, b.normal, 255), id, b.place);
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
