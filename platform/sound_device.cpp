// The mix on the desktop: an SDL audio device whose thread pulls it, or the null output, a
// thread that renders it in real time and discards it.
#include <SDL.h>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_device.h"
#include "platform/sound_mixer.h"

namespace {

// The null output wakes this often and renders the frames that real time has made due.
constexpr std::chrono::milliseconds NullOutputPeriod(10);
// Frames the null output mixes per call.
constexpr uint32_t ChunkFrames = 1024;
// Frames per SDL callback: 23 ms at 44.1 kHz.
constexpr Uint16 DeviceBufferFrames = 1024;

struct Devices {
  SDL_AudioDeviceID device = 0;
  // SDL's audio subsystem is up. A device that fails to open leaves it up until SoundFree:
  // quitting it waits for SDL's device-watching thread to wake (up to a tenth of a second
  // with ALSA), and start-up would wait for that on every machine without a sound device.
  bool subsystemUp = false;

  std::thread nullThread;
  std::mutex nullLock;
  std::condition_variable nullWake;
  bool nullQuit = false;  // guarded by nullLock
};

// Never destroyed, as the layer's state (sound_output.cpp).
Devices& TheDevices() {
  static Devices* devices = new Devices;
  return *devices;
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

// The null output's thread: keeps the playing modules in step with the wall clock by
// rendering, every few milliseconds, as many frames as the time since the start asks for.
void RunNullOutput() {
  Devices& devices = TheDevices();
  const auto start = std::chrono::steady_clock::now();
  const auto frequency = static_cast<uint64_t>(SoundRate());
  std::vector<float> chunk(ChunkFrames * 2);
  uint64_t rendered = 0;
  std::unique_lock<std::mutex> lock(devices.nullLock);
  while (!devices.nullWake.wait_for(lock, NullOutputPeriod, [&] { return devices.nullQuit; })) {
    lock.unlock();
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    uint64_t due = static_cast<uint64_t>(elapsed.count()) * frequency / 1000000;
    while (rendered < due) {
      auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - rendered, ChunkFrames));
      SoundMixer().Mix(chunk.data(), frames, SoundRate());
      rendered += frames;
    }
    lock.lock();
  }
}

}  // namespace

bool OpenAudioDevice(int32_t device, uint32_t frequency) {
  QuietStandardError quiet;
  Devices& devices = TheDevices();
  if (!devices.subsystemUp) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    devices.subsystemUp = true;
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
  devices.device = id;
  return true;
}

void StartAudioDevice() {
  SDL_PauseAudioDevice(TheDevices().device, 0);
}

void CloseAudioDevice() {
  // Closing waits for SDL's audio thread, so no mixing runs after this.
  SDL_CloseAudioDevice(TheDevices().device);
  TheDevices().device = 0;
}

void ReleaseSystemAudio() {
  Devices& devices = TheDevices();
  if (!devices.subsystemUp) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  devices.subsystemUp = false;
}

void StartNullOutput() {
  TheDevices().nullThread = std::thread(RunNullOutput);
}

void StopNullOutput() {
  Devices& devices = TheDevices();
  if (!devices.nullThread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(devices.nullLock);
    devices.nullQuit = true;
  }
  devices.nullWake.notify_all();
  devices.nullThread.join();
  devices.nullQuit = false;
}
