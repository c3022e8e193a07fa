#include "platform/web/web_input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/gl_window.h"
#include "platform/keymap.h"
#include "platform/web/web_display.h"
#include "platform/web/web_keys.h"

namespace {

constexpr const char* Canvas = "#canvas";
// The wheel as Windows mouse devices report it: 120 per notch; a browser's line is a notch.
constexpr int32_t WheelDelta = 120;
constexpr double PixelsPerNotch = 100.0;

InputSource* Current = nullptr;

// The browser's button numbers (0 left, 1 middle, 2 right, 3 back) as indexes of the device
// state's button bytes (left, right, middle, fourth); -1 for the rest.
int ButtonIndex(unsigned short button) {
  switch (button) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 3;
    default:
      return -1;
  }
}

// Keys the browser keeps for itself: reloading, full screen, its developer tools, and
// anything with Ctrl or Meta held (copy, new tab, ...).
bool LeftToBrowser(const EmscriptenKeyboardEvent& key, uint32_t code) {
  if (key.ctrlKey || key.metaKey) return true;
  return code == 0x74 || code == 0x7A || code == 0x7B;  // F5, F11, F12
}

EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* key, void*) {
  uint32_t code = VirtualKeyForCode(key->code, key->key);
  if (code == 0) return EM_FALSE;
  bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  WebInput().Post(KeyMessage(code, down, key->repeat, key->altKey, key->ctrlKey));
  return LeftToBrowser(*key, code) ? EM_FALSE : EM_TRUE;
}

EM_BOOL MouseEvent(int type, const EmscriptenMouseEvent* mouse, void*) {
  WebInputSource& input = WebInput();
  input.PointAt(mouse->clientX, mouse->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      input.Press(ButtonIndex(mouse->button));
      // The first click takes the pointer lock: from then on the mouse moves the cursor as
      // a device does, beyond the window's edges too. Esc gives the lock back.
      emscripten_request_pointerlock(Canvas, false);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      input.Release(ButtonIndex(mouse->button));
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      input.Move(mouse->movementX, mouse->movementY);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL WheelEvent(int, const EmscriptenWheelEvent* wheel, void*) {
  // Away from the user is a positive notch, as on the desktop; the browser counts it down.
  double notches = wheel->deltaY;
  if (wheel->deltaMode == DOM_DELTA_PIXEL) notches /= PixelsPerNotch;
  if (wheel->deltaMode == DOM_DELTA_PAGE) notches *= 3;
  WebInput().Wheel(static_cast<int32_t>(std::lround(-notches * WheelDelta)));
  return EM_TRUE;
}

EM_BOOL PointerLockEvent(int, const EmscriptenPointerlockChangeEvent* change, void*) {
  WebInput().SetLocked(change->isActive);
  return EM_FALSE;
}

// A tap is a click: one finger the left button where it lands, two the right button. The
// press is latched, so a tap shorter than a frame is still seen once.
EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* touch, void*) {
  WebInputSource& input = WebInput();
  if (touch->numTouches <= 0) return EM_TRUE;
  const EmscriptenTouchPoint& first = touch->touches[0];
  int button = touch->numTouches >= 2 ? 1 : 0;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    input.PointAt(first.clientX, first.clientY);
    input.Press(button);
  } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
    input.PointAt(first.clientX, first.clientY);
  } else {
    input.Release(0);
    input.Release(1);
  }
  return EM_TRUE;  // no mouse events made up from the touch
}

// No menu of the browser's own over the canvas: the right button is the viewer's.
EM_JS(void, KeepContextMenuAway, (), {
  Module['canvas'].addEventListener(
      'contextmenu', function(event) { event.preventDefault(); });
});

}  // namespace

bool WebInputSource::NextMessage(WindowMessage& message) {
  if (queue.empty()) return false;
  message = queue.front();
  queue.pop_front();
  return true;
}

bool WebInputSource::AcquireMouse() {
  // The program puts its cursor in the picture's middle at start.
  int32_t width = 0;
  int32_t height = 0;
  PictureSize(width, height);
  cursorX = width / 2;
  cursorY = height / 2;
  lockedDx = 0;
  lockedDy = 0;
  wheel = 0;
  buttons.Forget();
  mouseAcquired = true;
  return true;
}

bool WebInputSource::PicturePoint(int32_t& x, int32_t& y) const {
  if (!pointerKnown) return false;
  int32_t width = 0;
  int32_t height = 0;
  PictureSize(width, height);
  int32_t windowHeight = 0;
  PictureFit fit = CanvasFit(windowHeight);
  double ratio = PixelRatio();
  auto screenX = static_cast<int32_t>(std::floor(pointerX * ratio));
  auto screenY = static_cast<int32_t>(std::floor(pointerY * ratio));
  PicturePointAt(fit, width, height, windowHeight, screenX, screenY, x, y);
  return true;
}

bool WebInputSource::ReadMouseDevice(MouseData& state) {
  if (!mouseAcquired) return false;
  if (pointerLocked) {
    state.dx = lockedDx;
    state.dy = lockedDy;
  } else {
    // The cursor follows the pointer; where the page has not seen it, the cursor stays.
    int32_t x = cursorX;
    int32_t y = cursorY;
    PicturePoint(x, y);
    state.dx = x - cursorX;
    state.dy = y - cursorY;
  }
  // The cursor's point after this read, for the next read without the lock.
  if (pointerLocked || !pointerKnown) {
    cursorX += state.dx;
    cursorY += state.dy;
  } else {
    PicturePoint(cursorX, cursorY);
  }
  lockedDx = 0;
  lockedDy = 0;
  state.dz = wheel;
  wheel = 0;
  buttons.Read(state.Buttons);
  return true;
}

void WebInputSource::ReleaseMouseDevice() {
  if (!mouseAcquired) return;
  emscripten_exit_pointerlock();
  mouseAcquired = false;
}

uint32_t WebInputSource::TickCount() {
  // Milliseconds of the page's monotonic clock, which starts with the page: counted from a
  // day before it, so the count is far from zero as the desktop's is.
  constexpr double Day = 86400000.0;
  return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() + Day));
}

WebInputSource& WebInput() {
  static WebInputSource source;
  return source;
}

void ListenToPage() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  const char* page = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(page, nullptr, true, KeyEvent);
  emscripten_set_keyup_callback(page, nullptr, true, KeyEvent);
  emscripten_set_mousedown_callback(Canvas, nullptr, true, MouseEvent);
  emscripten_set_mouseup_callback(page, nullptr, true, MouseEvent);
  emscripten_set_mousemove_callback(page, nullptr, true, MouseEvent);
  emscripten_set_wheel_callback(Canvas, nullptr, true, WheelEvent);
  emscripten_set_pointerlockchange_callback(page, nullptr, true, PointerLockEvent);
  emscripten_set_touchstart_callback(Canvas, nullptr, true, TouchEvent);
  emscripten_set_touchmove_callback(Canvas, nullptr, true, TouchEvent);
  emscripten_set_touchend_callback(Canvas, nullptr, true, TouchEvent);
  emscripten_set_touchcancel_callback(Canvas, nullptr, true, TouchEvent);
  KeepContextMenuAway();
}

InputSource& Input() {
  if (Current == nullptr) Current = &WebInput();
  return *Current;
}

void UseInputSource(InputSource* source) {
  Current = source;
}

bool PicturePointUnderPointer(int32_t& x, int32_t& y) {
  return WebInput().PicturePoint(x, y);
}

bool TakeSystemCloseRequest() {
  return false;
}
