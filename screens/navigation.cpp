// Which screen runs, how a screen opens the quit dialog, and the pieces the screens share.
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "ui/image_button.h"
#include "ui/scroll_bar.h"

// Screens change by assignment to ScreenId, and FrameOperationFor finds the frame function of an
// id in the Screens table. Page builders fill their pages through PlaceControl and its wrappers;
// the frame functions later find those controls again by id and kind. Clicks, keys and the wheel
// are read from the shared InputState, with GatedStep spacing out repeated actions.
int32_t ScreenId = ScreenId::MainMenu;
Page* QuitBackdrop = nullptr;
int32_t QuitReturnScreen = ScreenId::MainMenu;

namespace {

// The wheel as the device counts it: 120 a notch, positive away from the user.
constexpr int32_t WheelNotch = 120;
// Wheel movement not yet taken as steps, and the screen that gathers it: a screen that
// starts gathering starts from nothing.
int32_t WheelGathered = 0;
int32_t WheelScreen = -1;

}  // namespace

const ScreenRow* ScreenRowFor(int32_t screen) {
  for (const ScreenRow& row : Screens) {
    if (row.id == screen) return &row;
  }
  return nullptr;
}

// Null for an id without a row, so the result needs a check before it is called.
FrameOperation FrameOperationFor(int32_t screen) {
  const ScreenRow* row = ScreenRowFor(screen);
  return row != nullptr ? row->frame : nullptr;
}

// Takes ownership either way: a control the page refuses is deleted here. Callers must go on with
// the returned pointer, which is null then, and not with the one they passed in.
Control* PlaceControl(Page& page, Control* control, int32_t id, int32_t x, int32_t y,
                      uint32_t width, uint32_t height, int32_t depth) {
  if (!page.AddControl(control, id)) {
    delete control;
    return nullptr;
  }
  Control* placed = page.FindControl(id);
  placed->x = x;
  placed->y = y;
  placed->width = width;
  placed->height = height;
  placed->dirty = true;
  placed->depth = depth;
  return placed;
}

void AddNavigationButtons(Page& page, void (*afterInfo)()) {
  PlaceControl(page, NewButton(entries::BackButton), BackButtonId, layout::BackButton);
  PlaceControl(page, NewButton(entries::InfoButton), InfoButtonId, layout::InfoButton);
  if (afterInfo != nullptr) afterInfo();
  PlaceControl(page, NewButton(entries::HelpButton), HelpButtonId, layout::HelpButton);
  PlaceControl(page, NewButton(entries::ExitButton), ExitButtonId, layout::ExitButton);
}

ImageButton* NewButton(const ButtonImages& images) {
  return new ImageButton(images.highlighted.name, images.normal.name, images.normal.alpha);
}

void AddScrollBar(Page& page) {
  PlaceControl(page, new ScrollBar(), ScrollBarId, layout::ScrollBar);
}

void AddCommentArea(Page& page, int32_t id) {
  PlaceControl(page, new CommentView(), id, layout::CommentArea);
}

CommentView* FindComment(const Page& page, int32_t id) {
  return FindAs<CommentView>(page, id, ControlKind::CommentView);
}

ScrollBar* FindScrollBar(const Page& page) {
  return FindAs<ScrollBar>(page, ScrollBarId, ControlKind::ScrollBar);
}

void ShowComment(CommentView* comment, const Texture* image) {
  if (comment != nullptr) comment->SetImage(image);
}

// The range check also turns -1, the hit on nothing, into null, which shows no comment.
const Texture* InterfaceComment(int32_t id) {
  if (id < 0 || id >= InterfaceCommentCount) return nullptr;
  return &InterfaceComments[id];
}

void RecordForQuit(Page& page, int32_t screen) {
  QuitBackdrop = &page;
  QuitReturnScreen = screen;
}

bool NavigationClick(Page& page, int32_t screen, int32_t id) {
  int32_t target;
  switch (id) {
    case BackButtonId:
      ScreenId = ScreenId::MainMenu;
      return true;
    case InfoButtonId:
      target = ScreenId::Info;
      break;
    case HelpButtonId:
      target = ScreenId::Help;
      break;
    case ExitButtonId:
      target = ScreenId::Quit;
      break;
    default:
      return false;
  }
  // The click still counts as handled, but the recorded backdrop and return screen stay as they
  // were.
  if (target == screen) return true;
  RecordForQuit(page, screen);
  ScreenId = target;
  return true;
}

bool LeftButtonDown() {
  return InputState.MouseState.Buttons[0] == ButtonPressed;
}

bool RightButtonDown() {
  return InputState.MouseState.Buttons[1] == ButtonPressed;
}

bool KeyDown(uint32_t virtualKey) {
  return InputState.Keys[virtualKey & 0xFF] != 0;
}

// Adds this frame's movement at each call, so a second call in one frame would count it twice. A
// step is reported again until TakeWheelStep removes it, which lets a caller wait for its gate.
int32_t WheelStep() {
  if (WheelScreen != ScreenId) {
    WheelGathered = 0;
    WheelScreen = ScreenId;
  }
  WheelGathered += InputState.MouseState.dz;
  if (WheelGathered >= WheelNotch) return -1;  // away from the user: up, as the Up key
  if (WheelGathered <= -WheelNotch) return +1;
  return 0;
}

void TakeWheelStep(int32_t step) {
  // The signs cancel: 150 gathered reports -1, and taking that step leaves 150 - 120 = 30.
  WheelGathered += step * WheelNotch;
}

bool LeftClickAccepted() {
  // The button is tested first, so the gate is not consulted in frames without a click.
  return LeftButtonDown() && GatedStep(200);
}

void RestOnNothing(ScrollBar* bar, CommentView* comment) {
  if (bar != nullptr && bar->GetState() != ScrollNoArrow) bar->SetState(ScrollNoArrow);
  ShowComment(comment, nullptr);
}

int32_t RestOnScrollBar(ScrollBar& bar, CommentView* comment, uint32_t threshold) {
  int32_t cx = InputState.CursorX, cy = InputState.CursorY;
  int32_t arrow = bar.ArrowAt(cx, cy);
  if (arrow == ScrollDownArrow) ShowComment(comment, InterfaceComment(DownArrowComment));
  if (arrow == ScrollUpArrow) ShowComment(comment, InterfaceComment(UpArrowComment));
  // The comment above follows the cursor every frame; only the arrow's state waits for the gate,
  // with -1 returned meanwhile.
  if (!GatedStep(threshold)) return -1;
  bar.SetState(bar.ArrowAt(cx, cy));
  return bar.GetState();
}

void LeaveOnEscape() {
  if (RightButtonDown() || KeyDown(VkEscape)) {
    ScreenId = ScreenId::MainMenu;
    // Without this stamp, an Escape still held could pass the main menu's 400 gate at once and
    // lead on to the quit screen.
    InputState.LastActionTime = InputState.FrameTime;
  }
}
