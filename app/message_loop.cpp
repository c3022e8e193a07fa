#include "app/input.h"
#include "app/shell.h"
#include "platform/input_source.h"

// The loop never waits: with no message waiting a frame runs at once, and frames run back to
// back, paced only by presenting them. The quit message comes out of the queue only after
// every other waiting message, so once a quit request is posted no further frame runs.
LoopTurn RunLoopTurn() {
  WindowMessage message;
  if (Input().PeekMessage(message)) {
    if (message.kind == MessageKind::Quit) return LoopTurn::Quit;
    WindowProc(message);
    return LoopTurn::Message;
  }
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
