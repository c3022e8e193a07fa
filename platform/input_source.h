// Where the shell gets its window messages, its mouse and its clock from.
//
// The viewer reads all three through one InputSource. The real one (sdl_input.h) takes SDL's
// events, SDL's relative mouse and the system's millisecond tick; a scripted one
// (scripted_input.h) replaces it in tests, so the whole shell runs without a person in front
// of it. The source is also the message queue: a quit request waits in it behind every other
// waiting message, as on the system the viewer was designed for.
#pragma once

#include <cstddef>
#include <cstdint>

// The mouse device's state as one relative read delivers it: 16 bytes, laid out as the
// standard relative mouse state of Windows input devices.
struct MouseData {
  int32_t dx;          // movement to the right since the last read
  int32_t dy;          // movement towards the user (down the screen) since the last read
  int32_t dz;          // wheel movement, 120 per notch away from the user; used by nothing
  uint8_t Buttons[4];  // left, right, middle, fourth: 0x80 while pressed, 0 while released
};
static_assert(sizeof(MouseData) == 16);
static_assert(offsetof(MouseData, dz) == 8 && offsetof(MouseData, Buttons) == 12);

inline constexpr uint8_t ButtonPressed = 0x80;

// The buttons as one read reports them: a button reads as pressed when it is down now or
// went down at any moment since the previous read. A press and release that both fall
// between two reads (a tap on a touchpad, a quick click) thus reads as pressed once, and the
// release shows in the read after.
class ButtonLatch {
 public:
  void Press(int index);
  void Release(int index);
  // Fills the four button bytes and starts the next period.
  void Read(uint8_t buttons[4]);
  // Forgets presses seen so far (the buttons that are down stay down).
  void Forget();

 private:
  bool down[4] = {};
  bool pressedSinceRead[4] = {};
};

// One window message, as the window procedure sees it.
enum class MessageKind {
  Paint,       // the window must be repainted
  Close,       // the window manager (or Alt+F4) asks the window to close
  KeyDown,     // a key went down, or repeats while held
  KeyUp,       // a key went up
  SysKeyDown,  // a key went down together with Alt, or F10, or Alt itself
  SysKeyUp,    // the matching release
  Quit,        // the quit request, taken from the queue after every other message
  Other,       // anything else the system reports (pointer motion, focus, text, ...)
};

struct WindowMessage {
  MessageKind kind = MessageKind::Other;
  uint32_t virtualKey = 0;  // key messages: the Windows virtual-key code (keymap.h)
  bool altDown = false;     // key messages: an Alt key was held
  bool repeat = false;      // key-down messages: sent again while the key stays down
};

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Takes the next waiting message. When none but the quit request waits, it takes that one
  // (and the request is then forgotten). False when the queue is empty.
  bool PeekMessage(WindowMessage& message);
  // Asks the message loop to end once the messages already waiting have been taken.
  void PostQuit() { quitPosted = true; }
  bool QuitPosted() const { return quitPosted; }

  // The mouse device: acquired once at start-up, read once a frame, released at shut-down.
  // ReadMouseDevice fills the whole state and returns true, or returns false and leaves it.
  virtual bool AcquireMouse() = 0;
  virtual bool ReadMouseDevice(MouseData& state) = 0;
  virtual void ReleaseMouseDevice() = 0;

  // Milliseconds since a fixed moment, as an unsigned 32-bit count that wraps around.
  virtual uint32_t TickCount() = 0;
  // A frame has been presented.
  virtual void FramePresented() {}

 protected:
  // The next message of the source's own queue, without the quit request.
  virtual bool NextMessage(WindowMessage& message) = 0;

 private:
  bool quitPosted = false;
};

// The source in use: the SDL one unless a test has put another in its place.
InputSource& Input();
// Puts source in place of the current one (null goes back to the SDL source).
void UseInputSource(InputSource* source);
