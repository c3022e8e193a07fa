// Where the mix goes in the browser: the page's audio output (an AudioWorklet of the page,
// zyt-audio.worklet.js, which plays the chunks posted to it), the null output, or the caller
// of SoundRender. The audio and null outputs render on an interval timer what real time has
// made due (the audio output a little ahead, for the worklet's queue), so the music moves on
// in real time whether or not the browser lets the page play sound yet.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_random.h"

namespace {

enum class OutputKind { Closed, Device, Null, Render };

constexpr double OutputPeriodMs = 10;
// How far ahead of real time the audio output renders: the worklet's queue.
constexpr double AudioLeadMs = 120;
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

// An AudioContext at the frequency, with the page's worklet; the worklet's node is made
// once its module has loaded, and chunks posted before then are dropped. The browser keeps
// the context suspended until the page has been clicked or a key pressed (page.js resumes
// it then). 0 where the browser has no AudioWorklet.
EM_JS(int, OpenAudioOutput, (int frequency), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({sampleRate : frequency, latencyHint : 'interactive'});
  } catch (error) {
    return 0;
  }
  if (!context.audioWorklet) return 0;
  var output = {context : context, node : null};
  Module['zytAudio'] = output;
  context.audioWorklet.addModule('zyt-audio.worklet.js').then(function() {
    output.node = new AudioWorkletNode(context, 'zyt-output', {outputChannelCount : [2]});
    output.node.port.onmessage = function(event) {
      if (Module['onAudioLevel']) Module['onAudioLevel'](event.data.level);
    };
    output.node.connect(context.destination);
  });
  return 1;
});

EM_JS(void, PostAudio, (const float* samples, int frames), {
  var output = Module['zytAudio'];
  if (!output || !output.node) return;
  var chunk = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * 2);
  output.node.port.postMessage(chunk, [chunk.buffer]);
});

EM_JS(void, CloseAudioOutput, (), {
  var output = Module['zytAudio'];
  if (!output) return;
  output.context.close();
  Module['zytAudio'] = null;
});

// The timer: the frames the time since the start asks for, mixed, and played on the audio
// output or discarded.
void RenderDue(void*) {
  Output& output = TheOutput();
  double lead = output.kind == OutputKind::Device ? AudioLeadMs : 0;
  auto due = static_cast<uint64_t>((emscripten_get_now() - output.startMs + lead) *
                                   output.frequency / 1000.0);
  while (output.rendered < due) {
    auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - output.rendered, ChunkFrames));
    SoundMixer().Mix(output.chunk.data(), frames, SoundRate());
    if (output.kind == OutputKind::Device) PostAudio(output.chunk.data(), static_cast<int>(frames));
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
      if (!SoundFixRandomSequence()) return 0;
      output.kind = OutputKind::Render;
      break;
    case SoundDefaultDevice:
    case 0:
      if (OpenAudioOutput(static_cast<int>(frequency)) == 0) return 0;
      output.kind = OutputKind::Device;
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
  if (output.started) return 1;
  if (output.kind == OutputKind::Null || output.kind == OutputKind::Device) {
    output.startMs = emscripten_get_now();
    output.rendered = 0;
    output.timer = emscripten_set_interval(RenderDue, OutputPeriodMs, nullptr);
  }
  output.started = true;
  return 1;
}

int32_t SoundFree() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Closed) return 0;
  if (output.timer != 0) emscripten_clear_interval(output.timer);
  output.timer = 0;
  if (output.kind == OutputKind::Device) CloseAudioOutput();
  SoundMixer().RemoveAll();
  output.kind = OutputKind::Closed;
  output.started = false;
  return 1;
}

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
