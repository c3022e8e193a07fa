// What the screens share: placing a control on a page, the navigation buttons and the record
// that carries a screen into the quit dialog, the comment images by control id, and the
// input tests that every frame makes.
#pragma once

#include <cstdint>

#include "contract/layout.h"
#include "contract/screen_entries.h"
#include "platform/keymap.h"  // the virtual-key codes
#include "ui/comment_view.h"
#include "ui/control.h"
#include "ui/image_button.h"
#include "ui/page.h"

struct Texture;
struct ScrollBar;

// Control ids shared by the content screens (text pages, gallery, music): the navigation
// buttons, the scroll bar's comment entries and the scroll bar itself.
inline constexpr int32_t InfoButtonId = 3;
inline constexpr int32_t HelpButtonId = 4;
inline constexpr int32_t ExitButtonId = 5;
inline constexpr int32_t BackButtonId = 6;
inline constexpr int32_t DownArrowComment = 7;
inline constexpr int32_t UpArrowComment = 8;
inline constexpr int32_t ScrollBarId = 9;

// Adds control to page under id, fetches it back by id and gives it its rectangle, its
// depth and a dirty mark, so that its next draw recomputes its look. A control the page
// cannot take is deleted. Returns the control on the page, or null.
// A new button of the two images, both drawn with the normal image's alpha.
ImageButton* NewButton(const ButtonImages& images);

Control* PlaceControl(Page& page, Control* control, int32_t id, int32_t x, int32_t y,
                      uint32_t width, uint32_t height, int32_t depth = -2);
inline Control* PlaceControl(Page& page, Control* control, int32_t id, const ScreenRect& place,
                             int32_t depth = -2) {
  return PlaceControl(page, control, id, place.x, place.y, place.width, place.height, depth);
}

// The four navigation buttons of the content screens, added in the order back, info, help,
// exit, at their common places on the right. afterInfo, when given, runs once the info button
// is placed (the music screen's build shows its progress there).
void AddNavigationButtons(Page& page, void (*afterInfo)() = nullptr);
// The scroll bar of the content screens, id 9, at (500, 380).
void AddScrollBar(Page& page);
// A comment area at (170, 130), 300 x 70.
void AddCommentArea(Page& page, int32_t id);

// The control with that id when it is of that kind; null otherwise.
template <typename T>
T* FindAs(const Page& page, int32_t id, ControlKind kind) {
  Control* control = page.FindControl(id);
  if (control == nullptr || control->kind != kind) return nullptr;
  return static_cast<T*>(control);
}
CommentView* FindComment(const Page& page, int32_t id);
ScrollBar* FindScrollBar(const Page& page);

// Shows image in the comment area (null shows nothing); a missing area is ignored.
void ShowComment(CommentView* comment, const Texture* image);
// Entry id of InterfaceComments; null outside the table.
const Texture* InterfaceComment(int32_t id);

// Notes the page and screen that the quit dialog draws behind itself and returns to.
void RecordForQuit(Page& page, int32_t screen);
// A click on a navigation button of a content screen: info, help and exit record the screen
// and go to their targets, back goes to the main menu without a record. A button that leads
// to the screen itself does nothing. False when id is no navigation button.
bool NavigationClick(Page& page, int32_t screen, int32_t id);

// The input tests. A left click is accepted once its gate opens; the other buttons and keys
// are read as they stand.
bool LeftButtonDown();   // the left button byte is 0x80
bool RightButtonDown();  // the right button byte is 0x80
bool KeyDown(uint32_t virtualKey);
bool LeftClickAccepted();  // left button down and a 200 ms gated step allowed (and taken)
// The wheel, for screens that scroll with it: each frame adds the frame's turn to what waits
// and returns the step one notch asks for (-1 up, as the Up key; +1 down; 0 when less than a
// notch waits). Called once a frame by the screen that reads the wheel; TakeWheelStep takes
// that notch once its step was made, so notches wait for the screen's gate, none lost.
int32_t WheelStep();
void TakeWheelStep(int32_t step);

// The cursor rests on nothing: the scroll bar goes dark and the comment area empties.
void RestOnNothing(ScrollBar* bar, CommentView* comment);
// The cursor rests on the scroll bar: the comment names the arrow under it (unchanged over
// neither), then, as a gated step of threshold ms, the arrow under the cursor lights. Returns
// the new state (0 upper arrow, 1 lower arrow, 2 neither), or -1 when the gate stayed shut.
int32_t RestOnScrollBar(ScrollBar& bar, CommentView* comment, uint32_t threshold);
// Escape or the right button leaves for the main menu at once, stamping the time.
void LeaveOnEscape();
