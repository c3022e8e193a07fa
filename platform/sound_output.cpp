// Where the mix goes: the platform's audio device, the null output (rendered in real time and
// discarded), or the caller of SoundRender. This file keeps the output's state and the
// rules of SoundInit, SoundStart and SoundFree; sound_device.cpp of each platform drives
// the device and the null output.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_device.h"
#include "platform/sound_mixer.h"
#include "platform/sound_random.h"

namespace {

enum class OutputKind { Closed, Device, Null, Render };

// Frames SoundRender mixes per step.
constexpr uint32_t ChunkFrames = 1024;

struct Output {
  OutputKind kind = OutputKind::Closed;
  uint32_t frequency = 0;
  bool started = false;
  std::vector<float> chunk = std::vector<float>(ChunkFrames * 2);
};

// The layer's state. Never destroyed: modules may still be freed while the program's other
// static objects are destroyed at exit, in whatever order that happens.
Output& TheOutput() {
  static Output* output = new Output;
  return *output;
}

// Clamps to full scale and rounds to the nearest step (halves away from zero).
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
      // The caller takes every sample, so the same calls must give the same samples.
      if (!SoundFixRandomSequence()) return 0;
      output.kind = OutputKind::Render;
      break;
    default:
      if (device < SoundDefaultDevice || !OpenAudioDevice(device, frequency)) return 0;
      output.kind = OutputKind::Device;
      break;
  }
  output.frequency = frequency;
  output.started = false;
  return 1;
}

int32_t SoundStart() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Closed) return 0;
  if (output.started) return 1;
  if (output.kind == OutputKind::Device) StartAudioDevice();
  if (output.kind == OutputKind::Null) StartNullOutput();
  output.started = true;
  return 1;
}

int32_t SoundFree() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Device) CloseAudioDevice();
  // A device that failed to open may have left the system's audio up, even with the layer
  // closed.
  ReleaseSystemAudio();
  if (output.kind == OutputKind::Closed) return 0;
  StopNullOutput();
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
