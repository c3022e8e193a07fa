// Where the mix goes in the browser: the null output (an interval timer renders what real
// time has made due and discards it) or the caller of SoundRender. The page's audio output
// is the AudioWorklet's (web_audio.cpp) when the page has one.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_random.h"

namespace {

// Keeps one sound output for the whole program and moves the mixer's frames out of it in one of
// two ways. SoundInit picks the kind and the rate, SoundStart sets the null output's timer going,
// and SoundFree returns everything to Closed so that SoundInit can be called again. With the
// render kind no timer runs, and each SoundRender call pulls the frames it wants. Both ways mix
// through the same chunk buffer.
enum class OutputKind { Closed, Null, Render };

constexpr double NullOutputPeriodMs = 10;
constexpr uint32_t ChunkFrames = 1024;

struct Output {
  OutputKind kind = OutputKind::Closed;
  uint32_t frequency = 0;
  bool started = false;
  long timer = 0;
  double startMs = 0;
  uint64_t rendered = 0;
  std::vector<float> chunk = std::vector<float>(ChunkFrames * 2);
};

Output& TheOutput() {
  static Output* output = new Output;
  return *output;
}

// The null output's timer: the frames the time since the start asks for.
void RenderDue(void*) {
  Output& output = TheOutput();
  // Counting from the start, not from the last tick, keeps late ticks from adding up to drift. At
  // 48000 Hz, 100 ms make 4800 frames due: four chunks of 1024 and one of 704.
  auto due =
      static_cast<uint64_t>((emscripten_get_now() - output.startMs) * output.frequency / 1000.0);
  while (output.rendered < due) {
    auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - output.rendered, ChunkFrames));
    SoundMixer().Mix(output.chunk.data(), frames, SoundRate());
    output.rendered += frames;
  }
}

int16_t ToSample(float value) {
  float scaled = std::fmax(-1.0f, std::fmin(1.0f, value)) * 32767.0f;
  return static_cast<int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
}

}  // namespace

Mixer& SoundMixer() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

// Reads 0 while closed, even though the last frequency stays stored.
int32_t SoundRate() {
  Output& output = TheOutput();
  return output.kind == OutputKind::Closed ? 0 : static_cast<int32_t>(output.frequency);
}

int32_t SoundInit(int32_t device, uint32_t frequency, uint32_t, void*) {
  Output& output = TheOutput();
  if (output.kind != OutputKind::Closed) return 0;
  if (frequency < 8000 || frequency > 192000) return 0;
  switch (device) {
    case SoundNullDevice:
      output.kind = OutputKind::Null;
      break;
    case SoundRenderDevice:
      // Must come before a module is made, since the decoder bridge looks for the fixed sequence
      // at that moment. A failure leaves the output closed.
      if (!SoundFixRandomSequence()) return 0;
      output.kind = OutputKind::Render;
      break;
    default:
      return 0;
  }
  output.frequency = frequency;
  output.started = false;
  return 1;
}

int32_t SoundStart() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Closed) return 0;
  // A repeated start succeeds without setting a second timer, which would lose the id of the
  // first.
  if (output.started) return 1;
  if (output.kind == OutputKind::Null) {
    output.startMs = emscripten_get_now();
    output.rendered = 0;
    output.timer = emscripten_set_interval(RenderDue, NullOutputPeriodMs, nullptr);
  }
  output.started = true;
  return 1;
}

int32_t SoundFree() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Closed) return 0;
  // The timer stops before the mixer is emptied and the output closes.
  if (output.timer != 0) emscripten_clear_interval(output.timer);
  output.timer = 0;
  SoundMixer().RemoveAll();
  output.kind = OutputKind::Closed;
  output.started = false;
  return 1;
}

// The caller's buffer must hold two samples for each frame. A request for 2500 frames is mixed as
// 1024, 1024 and 452.
uint32_t SoundRender(int16_t* out, uint32_t frames) {
  Output& output = TheOutput();
  if (output.kind != OutputKind::Render || out == nullptr) return 0;
  for (uint32_t done = 0; done < frames;) {
    uint32_t step = std::min(frames - done, ChunkFrames);
    SoundMixer().Mix(output.chunk.data(), step, SoundRate());
    int16_t* target = out + size_t{done} * 2;
    for (uint32_t i = 0; i < step * 2; ++i) target[i] = ToSample(output.chunk[i]);
    done += step;
  }
  return frames;
}
