// The mix in the browser: the page's audio output (an AudioWorklet of the page,
// zyt-audio.worklet.js, which plays the chunks posted to it) or the null output. Both render
// on an interval timer what real time has made due (the audio output a little ahead, for the
// worklet's queue), so the music moves on in real time whether or not the browser lets the
// page play sound yet.
#include "platform/sound_device.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_mixer.h"

namespace {

constexpr double OutputPeriodMs = 10;
// How far ahead of real time the audio output renders: the worklet's queue.
constexpr double AudioLeadMs = 120;
constexpr uint32_t ChunkFrames = 1024;

struct Timer {
  long id = 0;
  bool posting = false;  // the audio output's timer, which posts what it renders
  double startMs = 0;
  uint64_t rendered = 0;
  std::vector<float> chunk = std::vector<float>(ChunkFrames * 2);
};

Timer& TheTimer() {
  static Timer* timer = new Timer;
  return *timer;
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

// The timer: the frames the time since the start asks for, mixed, and posted to the audio
// output or discarded.
void RenderDue(void*) {
  Timer& timer = TheTimer();
  double lead = timer.posting ? AudioLeadMs : 0;
  auto due =
      static_cast<uint64_t>((emscripten_get_now() - timer.startMs + lead) * SoundRate() / 1000.0);
  while (timer.rendered < due) {
    auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - timer.rendered, ChunkFrames));
    SoundMixer().Mix(timer.chunk.data(), frames, SoundRate());
    if (timer.posting) PostAudio(timer.chunk.data(), static_cast<int>(frames));
    timer.rendered += frames;
  }
}

void StartTimer(bool posting) {
  Timer& timer = TheTimer();
  timer.posting = posting;
  timer.startMs = emscripten_get_now();
  timer.rendered = 0;
  timer.id = emscripten_set_interval(RenderDue, OutputPeriodMs, nullptr);
}

void StopTimer() {
  Timer& timer = TheTimer();
  if (timer.id != 0) emscripten_clear_interval(timer.id);
  timer.id = 0;
}

}  // namespace

// The page has one audio output, the browser's default.
bool OpenAudioDevice(int32_t device, uint32_t frequency) {
  if (device != SoundDefaultDevice && device != 0) return false;
  return OpenAudioOutput(static_cast<int>(frequency)) != 0;
}

void StartAudioDevice() {
  StartTimer(true);
}

void CloseAudioDevice() {
  StopTimer();
  CloseAudioOutput();
}

void ReleaseSystemAudio() {
  // The page's audio output is closed with its device; a failed one left nothing open.
}

void StartNullOutput() {
  StartTimer(false);
}

void StopNullOutput() {
  StopTimer();
}
