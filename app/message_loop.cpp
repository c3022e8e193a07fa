#include "app/frame_pacing.h"
#include "app/shell.h"
#include "platform/input_source.h"
#include "state/input.h"

// With no message waiting a frame runs, unless frame pacing holds it back until the display
// is ready for it; then the loop waits for a message at most that long. Every waiting message
// is handled before a frame runs. The quit message comes out of the queue only after every
// other waiting message, so once a quit request is posted no further frame runs.
LoopTurn RunLoopTurn() {
  WindowMessage message;
  if (Input().PeekMessage(message)) {
    if (message.kind == MessageKind::Quit) return LoopTurn::Quit;
    WindowProc(message);
    return LoopTurn::Message;
  }
  if (uint32_t wait = FrameWaitMilliseconds(); wait > 0) {
    Input().WaitForMessage(wait);
    return LoopTurn::Wait;
  }
  NoteFrameStart();
  RunFrame();
  return LoopTurn::Frame;
}

void MessageLoop() {
  while (RunLoopTurn() != LoopTurn::Quit) {
  }
}

int RunFrames(int count) {
  int frames = 0;
  while (frames < count) {
    LoopTurn turn = RunLoopTurn();
    if (turn == LoopTurn::Quit) break;
    if (turn == LoopTurn::Frame) ++frames;
  }
  return frames;
}
