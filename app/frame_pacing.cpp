#include "app/frame_pacing.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Pacing {
  bool on = false;
  Clock::duration period{};
  bool started = false;  // a frame has started since pacing was turned on
  Clock::time_point lastStart{};
  uint64_t waits = 0;
};

Pacing State;

}  // namespace

void StartFramePacing(uint32_t refreshRate) {
  if (refreshRate == 0) refreshRate = DefaultRefreshRate;
  State = Pacing{};
  State.on = true;
  State.period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / refreshRate;
}

void StopFramePacing() {
  State = Pacing{};
}

uint32_t FrameWaitMilliseconds() {
  if (!State.on || !State.started) return 0;
  Clock::duration remaining = State.lastStart + State.period - Clock::now();
  // A swap held to the refresh ends a frame about one period after it started: what is left
  // then is the jitter of waking up, not worth a wait.
  if (remaining <= State.period / 8) return 0;
  auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(remaining).count();
  ++State.waits;
  return static_cast<uint32_t>((microseconds + 500) / 1000);
}

void NoteFrameStart() {
  State.started = true;
  State.lastStart = Clock::now();
}

uint64_t FramePacingWaits() {
  return State.waits;
}
