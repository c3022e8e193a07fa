#include "platform/sdl_input.h"

#include <SDL.h>

#include "platform/gl_window.h"
#include "platform/keymap.h"

namespace {

// The wheel as Windows mouse devices report it: 120 per notch.
constexpr int32_t WheelDelta = 120;

// A key event as the window procedure sees it; keys without a virtual-key code stay
// messages of no interest.
void TranslateKey(const SDL_KeyboardEvent& key, WindowMessage& message) {
  uint32_t code =
      VirtualKeyFor(key.keysym.scancode, key.keysym.sym, (key.keysym.mod & KMOD_NUM) != 0);
  if (code == 0) return;
  message = KeyMessage(code, key.type == SDL_KEYDOWN, key.repeat != 0,
                       (key.keysym.mod & KMOD_ALT) != 0, (key.keysym.mod & KMOD_CTRL) != 0);
}

// SDL's button numbers (1 left, 2 middle, 3 right, 4 and 5 the extra buttons) as indexes of
// the device state's button bytes (left, right, middle, fourth); -1 for the rest.
int ButtonIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

bool SdlInputSource::NextMessage(WindowMessage& message) {
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return false;
  message = WindowMessage{};
  switch (event.type) {
    case SDL_QUIT:  // the last window closes, or the process was asked to end (SIGINT, SIGTERM)
      message.kind = MessageKind::Close;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) message.kind = MessageKind::Close;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) message.kind = MessageKind::Paint;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, message);
      break;
    case SDL_MOUSEBUTTONDOWN:
      buttons.Press(ButtonIndex(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      buttons.Release(ButtonIndex(event.button.button));
      break;
    case SDL_MOUSEWHEEL: {
      int32_t notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      wheel += notches * WheelDelta;
      break;
    }
    default:
      break;
  }
  return true;
}

bool SdlInputSource::AcquireMouse() {
  // With the display switched to the picture's size, the pointer is captured and reports
  // motion without end, as a mouse device does. Otherwise the picture is scaled or sits in a
  // window: the cursor follows the hidden pointer over it, so motion is the change of the
  // picture point under the pointer. The program puts its cursor in the picture's middle at
  // start, so that is where the pointer is taken to be (and, in full screen, is put).
  followsPointer = !DisplayModeSwitched();
  if (followsPointer) {
    int32_t width = 0;
    int32_t height = 0;
    PictureSize(width, height);
    pointerX = width / 2;
    pointerY = height / 2;
    if (WindowIsFullScreen()) PlacePointerAt(pointerX, pointerY);
  } else {
    SDL_SetRelativeMouseMode(SDL_TRUE);
    capturedPointerKnown = SystemPointerInWindow(pointerX, pointerY);
  }
  SDL_GetRelativeMouseState(nullptr, nullptr);  // forget motion from before
  wheel = 0;
  buttons.Forget();
  mouseAcquired = true;
  return true;
}

bool SdlInputSource::ReadMouseDevice(MouseData& state) {
  if (!mouseAcquired) return false;
  int x = 0;
  int y = 0;
  SDL_GetRelativeMouseState(&x, &y);
  state.dx = x;
  state.dy = y;  // SDL counts downwards too
  if (!followsPointer) AddAbsoluteMotion(state);
  if (followsPointer) {
    // Where the pointer is not over the window, the cursor stays where it was; when the
    // pointer comes back, the cursor is under it again.
    int32_t pictureX = pointerX;
    int32_t pictureY = pointerY;
    PicturePointUnderPointer(pictureX, pictureY);
    state.dx = pictureX - pointerX;
    state.dy = pictureY - pointerY;
    pointerX = pictureX;
    pointerY = pictureY;
  }
  state.dz = wheel;
  wheel = 0;
  // The buttons from their events, which the message loop has taken before the frame.
  buttons.Read(state.Buttons);
  return true;
}

void SdlInputSource::AddAbsoluteMotion(MouseData& state) {
  // A captured pointer reports relative motion; a device that places the pointer instead (a
  // tablet, a remote desktop, a virtual machine's pointer, a synthetic move) reports none,
  // but the pointer moves all the same. Relative motion rules where there is some; otherwise
  // the pointer's change since the last read is the motion. The display shows the picture at
  // its own size here, so a window unit is a picture unit.
  int32_t x = 0;
  int32_t y = 0;
  if (!SystemPointerInWindow(x, y)) return;
  if (capturedPointerKnown && state.dx == 0 && state.dy == 0) {
    state.dx = x - pointerX;
    state.dy = y - pointerY;
  }
  pointerX = x;
  pointerY = y;
  capturedPointerKnown = true;
}

void SdlInputSource::ReleaseMouseDevice() {
  if (!mouseAcquired) return;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseAcquired = false;
}

uint32_t SdlInputSource::TickCount() {
  // Milliseconds of the system's monotonic clock, which counts from boot: the count is far
  // from zero once the program runs, and it wraps around every 49.7 days.
  uint64_t counter = SDL_GetPerformanceCounter();
  uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t milliseconds =
      frequency >= 1000 ? counter / (frequency / 1000) : counter * 1000 / frequency;
  return static_cast<uint32_t>(milliseconds);
}

void SdlInputSource::WaitForMessage(uint32_t milliseconds) {
  // Without an event to fill in, the event that ends the wait stays in the queue.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

SdlInputSource& SdlInput() {
  static SdlInputSource source;
  return source;
}

bool TakeSystemCloseRequest() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  bool close = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) close = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) close = true;
  }
  return close;
}
