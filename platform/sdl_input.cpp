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
  // In full screen the pointer is captured and reports motion without end; in a window it
  // reports the motion it makes over the window.
  if (DisplayModeSwitched()) SDL_SetRelativeMouseMode(SDL_TRUE);
  SDL_GetRelativeMouseState(nullptr, nullptr);  // forget motion from before
  wheel = 0;
  mouseAcquired = true;
  return true;
}

bool SdlInputSource::ReadMouseDevice(MouseData& state) {
  if (!mouseAcquired) return false;
  int x = 0;
  int y = 0;
  uint32_t buttons = SDL_GetRelativeMouseState(&x, &y);
  state.dx = x;
  state.dy = y;  // SDL counts downwards too
  state.dz = wheel;
  wheel = 0;
  state.Buttons[0] = (buttons & SDL_BUTTON_LMASK) != 0 ? ButtonPressed : 0;
  state.Buttons[1] = (buttons & SDL_BUTTON_RMASK) != 0 ? ButtonPressed : 0;
  state.Buttons[2] = (buttons & SDL_BUTTON_MMASK) != 0 ? ButtonPressed : 0;
  state.Buttons[3] = (buttons & SDL_BUTTON_X1MASK) != 0 ? ButtonPressed : 0;
  return true;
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
