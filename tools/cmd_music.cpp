// zyt music: loads modules the way the playlist does, tells their title, length and format,
// and plays each for a while on the null output, or renders it into a WAV file, printing the
// position once a second as the music page shows it (order:row in hexadecimal).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/playlist.h"
#include "audio/wav_file.h"
#include "platform/sound.h"
#include "tools/commands.h"

namespace {

constexpr uint32_t WavFrequency = 44100;
constexpr uint32_t DefaultSeconds = 10;
constexpr uint32_t MostSeconds = 24 * 60 * 60;

struct MusicOptions {
  std::vector<const char*> files;
  uint32_t seconds = DefaultSeconds;
  const char* wavPath = nullptr;
};

// A whole number of seconds; false when the text is something else or too large.
bool ParseSeconds(const char* text, uint32_t* seconds) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value > MostSeconds) return false;
  *seconds = static_cast<uint32_t>(value);
  return true;
}

// Reads arguments in any order. False, with a message, on a bad one.
bool ParseMusicOptions(int argc, char** argv, MusicOptions* options) {
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    bool isSeconds = std::strcmp(argument, "--seconds") == 0;
    bool isWav = std::strcmp(argument, "--wav") == 0;
    if (!isSeconds && !isWav) {
      if (std::strncmp(argument, "--", 2) == 0) {
        std::fprintf(stderr, "zyt music: unknown option '%s'\n", argument);
        return false;
      }
      options->files.push_back(argument);
      continue;
    }
    if (++i == argc) {
      std::fprintf(stderr, "zyt music: %s needs a value\n", argument);
      return false;
    }
    if (isWav) {
      options->wavPath = argv[i];
    } else if (!ParseSeconds(argv[i], &options->seconds)) {
      std::fprintf(stderr, "zyt music: --seconds wants a whole number up to %u, not '%s'\n",
                   MostSeconds, argv[i]);
      return false;
    }
  }
  if (options->files.empty()) {
    std::fprintf(stderr, "usage: zyt music FILE... [--seconds N] [--wav OUT.wav]\n");
    return false;
  }
  return true;
}

// The whole file in a block from std::malloc, as an extraction would deliver it.
uint8_t* ReadWholeFile(const char* path, uint32_t* size) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  bool failed = std::ferror(file) != 0 || bytes.size() > UINT32_MAX;
  std::fclose(file);
  if (failed || bytes.empty()) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(bytes.size()));
  if (block == nullptr) return nullptr;
  std::memcpy(block, bytes.data(), bytes.size());
  *size = static_cast<uint32_t>(bytes.size());
  return block;
}

void PrintPosition(uint32_t second, uint32_t position) {
  std::printf("  %3us  %X:%X\n", second, position & 0xFFFF, position >> 16);
  std::fflush(stdout);
}

// Plays the slot's module on the null output, reporting once a second of wall time.
void PlayInRealTime(ModuleSlot& slot, uint32_t seconds) {
  auto start = std::chrono::steady_clock::now();
  slot.Play();
  for (uint32_t second = 1; second <= seconds; ++second) {
    std::this_thread::sleep_until(start + std::chrono::seconds(second));
    PrintPosition(second, slot.GetPosition());
  }
}

// Renders the slot's module into the WAV file, reporting once a second of music.
bool RenderToWav(ModuleSlot& slot, uint32_t seconds, WavWriter& wav) {
  std::vector<int16_t> samples(WavFrequency * 2);
  slot.Play();
  for (uint32_t second = 1; second <= seconds; ++second) {
    SoundRender(samples.data(), WavFrequency);
    if (!wav.Write(samples.data(), WavFrequency)) return false;
    PrintPosition(second, slot.GetPosition());
  }
  return true;
}

}  // namespace

int MusicCommand(int argc, char** argv) {
  MusicOptions options;
  if (!ParseMusicOptions(argc, argv, &options)) return 2;

  WavWriter wav(WavFrequency);
  if (options.wavPath != nullptr && !wav.Open(options.wavPath)) {
    std::fprintf(stderr, "zyt music: cannot write %s\n", options.wavPath);
    return 1;
  }
  int32_t device = options.wavPath != nullptr ? SoundRenderDevice : SoundNullDevice;
  SoundInit(device, WavFrequency, 0, nullptr);
  SoundStart();

  int status = 0;
  for (const char* path : options.files) {
    uint32_t size = 0;
    uint8_t* block = ReadWholeFile(path, &size);
    if (block == nullptr) {
      std::fprintf(stderr, "zyt music: %s: cannot read the file\n", path);
      status = 1;
      continue;
    }
    ModuleSlot slot;
    slot.LoadModuleBlock(block, size);
    if (slot.handle == 0) {
      std::fprintf(stderr, "zyt music: %s: not a module the player can read\n", path);
      status = 1;
      continue;
    }
    const char* title = slot.ModuleName();
    std::printf("%s\n  title: %s\n  length: %u orders\n  format: %s\n", path,
                title != nullptr ? title : "(none)", slot.length, SoundMusicGetFormat(slot.handle));
    std::fflush(stdout);
    if (options.wavPath == nullptr) {
      PlayInRealTime(slot, options.seconds);
    } else if (!RenderToWav(slot, options.seconds, wav)) {
      std::fprintf(stderr, "zyt music: cannot write %s\n", options.wavPath);
      status = 1;
      break;
    }
  }

  SoundFree();
  if (options.wavPath != nullptr && !wav.Close()) {
    std::fprintf(stderr, "zyt music: cannot write %s\n", options.wavPath);
    status = 1;
  }
  return status;
}
