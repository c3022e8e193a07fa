// Where the mix goes: an SDL audio device, the null output (a thread that renders in real
// time and discards the result), or the caller of SoundRender.
#include <SDL.h>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_random.h"

namespace {

enum class OutputKind { Closed, Device, Null, Render };

// The null output wakes this often and renders the frames that real time has made due.
constexpr std::chrono::milliseconds NullOutputPeriod(10);
// Frames the null output and SoundRender mix per call.
constexpr uint32_t ChunkFrames = 1024;
// Frames per SDL callback: 23 ms at 44.1 kHz.
constexpr Uint16 DeviceBufferFrames = 1024;

struct Output {
  OutputKind kind = OutputKind::Closed;
  uint32_t frequency = 0;
  bool started = false;
  SDL_AudioDeviceID device = 0;
  // SDL's audio subsystem is up. A device that fails to open leaves it up until SoundFree:
  // quitting it waits for SDL's device-watching thread to wake (up to a tenth of a second
  // with ALSA), and start-up would wait for that on every machine without a sound device.
  bool subsystemUp = false;

  std::thread nullThread;
  std::mutex nullLock;
  std::condition_variable nullWake;
  bool nullQuit = false;  // guarded by nullLock

  std::vector<float> chunk = std::vector<float>(ChunkFrames * 2);
};

// The layer's state. Never destroyed: modules may still be freed while the program's other
// static objects are destroyed at exit, in whatever order that happens.
Output& TheOutput() {
  static Output* output = new Output;
  return *output;
}

// SDL's audio thread asks for the next buffer of interleaved stereo floats.
void FillDeviceBuffer(void*, Uint8* stream, int bytes) {
  auto frames = static_cast<uint32_t>(bytes) / (2 * sizeof(float));
  SoundMixer().Mix(reinterpret_cast<float*>(stream), frames, SoundRate());
}

// Standard error sent nowhere while it lives. The sound libraries under SDL (ALSA, the sound
// servers' clients) print their own lines when they look for a card and a server that are
// not there; the program says what it needs to in its own words, so theirs are kept out.
class QuietStandardError {
 public:
#if defined(__unix__)
  QuietStandardError() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }

 private:
  int saved = -1;
#endif
};

bool OpenDevice(int32_t device, uint32_t frequency) {
  QuietStandardError quiet;
  Output& output = TheOutput();
  if (!output.subsystemUp) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    output.subsystemUp = true;
  }
  const char* name = nullptr;
  if (device >= 0) {
    name = SDL_GetAudioDeviceName(device, 0);
    if (name == nullptr) return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(frequency);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = DeviceBufferFrames;
  wanted.callback = FillDeviceBuffer;
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
  // renders at `frequency`.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &wanted, nullptr, 0);
  if (id == 0) return false;
  output.device = id;
  return true;
}

// The null output's thread: keeps the playing modules in step with the wall clock by
// rendering, every few milliseconds, as many frames as the time since the start asks for.
void RunNullOutput() {
  Output& output = TheOutput();
  const auto start = std::chrono::steady_clock::now();
  uint64_t rendered = 0;
  std::unique_lock<std::mutex> lock(output.nullLock);
  while (!output.nullWake.wait_for(lock, NullOutputPeriod, [&] { return output.nullQuit; })) {
    lock.unlock();
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    uint64_t due = static_cast<uint64_t>(elapsed.count()) * output.frequency / 1000000;
    while (rendered < due) {
      auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - rendered, ChunkFrames));
      SoundMixer().Mix(output.chunk.data(), frames, SoundRate());
      rendered += frames;
    }
    lock.lock();
  }
}

void StopNullOutput() {
  Output& output = TheOutput();
  if (!output.nullThread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(output.nullLock);
    output.nullQuit = true;
  }
  output.nullWake.notify_all();
  output.nullThread.join();
  output.nullQuit = false;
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
      if (device < SoundDefaultDevice || !OpenDevice(device, frequency)) return 0;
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
  if (output.kind == OutputKind::Device) SDL_PauseAudioDevice(output.device, 0);
  if (output.kind == OutputKind::Null) output.nullThread = std::thread(RunNullOutput);
  output.started = true;
  return 1;
}

int32_t SoundFree() {
  Output& output = TheOutput();
  if (output.kind == OutputKind::Device) {
    // Closing waits for SDL's audio thread, so no mixing runs after this.
    SDL_CloseAudioDevice(output.device);
    output.device = 0;
  }
  if (output.subsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.subsystemUp = false;
  }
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
