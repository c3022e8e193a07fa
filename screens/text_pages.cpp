// The info, about and help screens: a long text, drawn in advance into an image, seen through
// a fixed window that scrolls one row at a time while the cursor rests on an arrow of the
// scroll bar or while Up or Down is held, and a row per notch of the wheel. The three are one
// template; they differ in their images and in which navigation button leads to the screen
// itself (that one does nothing).
#include "archive/extract.h"
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "ui/image_button.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_image.h"

Texture InfoBackground;
Texture AboutBackground;
Texture HelpBackground;

namespace {

constexpr int32_t TextWindowId = 8;
constexpr int32_t TextCommentId = 10;

struct TextPage {
  Page& page;
  Texture& background;
  const ImageEntry& backgroundImage;
  const ImageEntry& textImage;
  int32_t screen;
};

TextPage InfoText{InfoPage, InfoBackground, entries::InfoBackground, entries::InfoText,
                  ScreenId::Info};
TextPage AboutText{AboutPage, AboutBackground, entries::AboutBackground, entries::AboutText,
                   ScreenId::About};
TextPage HelpText{HelpPage, HelpBackground, entries::HelpBackground, entries::HelpText,
                  ScreenId::Help};

void BuildTextPage(TextPage& text) {
  LoadTexture(text.background, CurrentArchive, text.backgroundImage);
  text.page.background = &text.background;
  // The order decides which control ControlAt reports where rectangles touch.
  PlaceControl(text.page, new ScrollImage(text.textImage.name), TextWindowId, layout::TextWindow);
  AddNavigationButtons(text.page);
  AddScrollBar(text.page);
  AddCommentArea(text.page, TextCommentId);
}

void ScrollText(Page& page, int32_t delta) {
  auto* window = FindAs<ScrollImage>(page, TextWindowId, ControlKind::ScrollImage);
  if (window != nullptr) window->Scroll(delta);
}

// The cursor rests on control id without a click.
void Hover(Page& page, int32_t id, CommentView* comment) {
  Control* control = page.FindControl(id);
  if (control == nullptr) return;
  if (control->kind == ControlKind::ImageButton) {
    static_cast<ImageButton*>(control)->Highlight();
    ShowComment(comment, InterfaceComment(id));
  } else if (control->kind == ControlKind::ScrollBar) {
    // The lit arrow moves the text by one row each time the short gate opens.
    int32_t state = RestOnScrollBar(*static_cast<ScrollBar*>(control), comment, 12);
    if (state == ScrollDownArrow) ScrollText(page, +1);
    if (state == ScrollUpArrow) ScrollText(page, -1);
  }
}

void TextFrame(TextPage& text) {
  Page& page = text.page;
  page.DrawPage();
  int32_t id = page.ControlAt(InputState.CursorX, InputState.CursorY);
  CommentView* comment = FindComment(page, TextCommentId);

  if (LeftClickAccepted()) {
    NavigationClick(page, text.screen, id);  // the text, bar and comment take no clicks
  } else if (id == -1) {
    RestOnNothing(FindScrollBar(page), comment);
  } else {
    Hover(page, id, comment);
  }
  page.ClearHighlights(id);

  // Both keys share the stamp: with both held, Up takes the step and Down waits.
  if (KeyDown(VkUp) && GatedStep(8)) ScrollText(page, -1);
  if (KeyDown(VkDown) && GatedStep(8)) ScrollText(page, +1);
  // A notch of the wheel is one step of the keys, through the same gate.
  if (int32_t step = WheelStep(); step != 0 && GatedStep(8)) {
    ScrollText(page, step);
    TakeWheelStep(step);
  }
  LeaveOnEscape();
}

}  // namespace

void BuildAboutPage() {
  BuildTextPage(AboutText);
}

void BuildInfoPage() {
  BuildTextPage(InfoText);
}

void BuildHelpPage() {
  BuildTextPage(HelpText);
}

void InfoFrame() {
  TextFrame(InfoText);
}

void AboutFrame() {
  TextFrame(AboutText);
}

void HelpFrame() {
  TextFrame(HelpText);
}
