// zyt music: loads modules the way the playlist does, tells their title, length and format,
// and plays each for a while on the null output, or renders it into a WAV file, printing the
// position once a second as the music page shows it (order:row in hexadecimal).
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/playlist.h"
#include "audio/wav_file.h"
#include "platform/sound.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/output_file.h"

namespace {

constexpr uint32_t WavFrequency = 44100;
constexpr uint32_t DefaultSeconds = 10;
constexpr uint32_t MostSeconds = 24 * 60 * 60;

// A 16-bit stereo PCM WAV file holds its sizes in 32-bit fields: at most this many bytes
// of sound follow its 44-byte header.
constexpr uint64_t WavBytesPerSecond = WavFrequency * 4;
constexpr uint64_t MostWavDataBytes = 0xFFFFFFFFull - 36;

struct MusicOptions {
  std::vector<std::string> files;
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

// False, with a message, on a bad command line.
bool ParseMusicOptions(const CommandLine& args, MusicOptions* options) {
  const CommandSpec& syntax = *FindCommandSpec("music");
  if (const char* v = args.Value("--seconds");
      v != nullptr && !ParseSeconds(v, &options->seconds)) {
    UsageError(syntax, "--seconds wants a whole number up to %u, not '%s'", MostSeconds, v);
    return false;
  }
  options->wavPath = args.Value("--wav");
  options->files = args.operands;
  if (options->files.empty()) {
    UsageError(syntax, "name at least one module file");
    return false;
  }
  return true;
}

// The bytes of sound the WAV file will hold; false, with a message, when that is more than a
// WAV file can describe.
bool WavDataBytes(const MusicOptions& options, uint32_t* bytes) {
  uint64_t total = uint64_t{options.seconds} * WavBytesPerSecond * options.files.size();
  if (total > MostWavDataBytes) {
    Complain(
        "'%s' would hold %llu bytes of sound, but a WAV file holds at most 4 GiB "
        "(%llu bytes, %llu seconds of this sound): ask for fewer --seconds",
        options.wavPath, static_cast<unsigned long long>(total),
        static_cast<unsigned long long>(MostWavDataBytes),
        static_cast<unsigned long long>(MostWavDataBytes / WavBytesPerSecond));
    return false;
  }
  *bytes = static_cast<uint32_t>(total);
  return true;
}

// A module file in a block from std::malloc, as an extraction would deliver it.
uint8_t* CopyToBlock(const std::vector<unsigned char>& bytes) {
  auto* block = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (block != nullptr && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

// A 16-bit stereo PCM WAV file whose size is known before the first sample: the header is
// written first, complete, so the file can also go to standard output.
class WavStream {
 public:
  bool Open(const char* path, uint32_t data_bytes) {
    return out.Open(path) && WriteHeader(data_bytes);
  }
  bool Write(const int16_t* samples, uint32_t frames) {
    const std::vector<uint8_t> bytes = WavSampleBytes(samples, frames);
    return out.Write(bytes.data(), bytes.size());
  }
  bool Commit() { return out.Commit(); }

 private:
  bool WriteHeader(uint32_t data_bytes) {
    const std::array<uint8_t, 44> header = WavHeader(WavFrequency, data_bytes);
    return out.Write(header.data(), header.size());
  }

  OutputFile out;
};

// Where the once-a-second lines go: stdout, unless the WAV file goes there.
FILE* Report = stdout;

void PrintPosition(uint32_t second, uint32_t position) {
  std::fprintf(Report, "  %3us  %X:%X\n", second, position & 0xFFFF, position >> 16);
  std::fflush(Report);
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
bool RenderToWav(ModuleSlot& slot, uint32_t seconds, WavStream& wav) {
  std::vector<int16_t> samples(WavFrequency * 2);
  slot.Play();
  for (uint32_t second = 1; second <= seconds; ++second) {
    SoundRender(samples.data(), WavFrequency);
    if (!wav.Write(samples.data(), WavFrequency)) return false;
    PrintPosition(second, slot.GetPosition());
  }
  return true;
}

// Loads the module file into the slot. False, with a message, when the player cannot read it.
bool LoadSlot(const std::string& path, const std::vector<unsigned char>& bytes, ModuleSlot& slot) {
  uint8_t* block = CopyToBlock(bytes);
  if (block != nullptr) slot.LoadModuleBlock(block, static_cast<uint32_t>(bytes.size()));
  if (slot.handle != 0) return true;
  Complain("'%s' is not a module the player can read", path.c_str());
  return false;
}

void PrintModule(const std::string& path, ModuleSlot& slot) {
  const char* title = slot.ModuleName();
  std::fprintf(Report, "%s\n  title: %s\n  length: %u orders\n  format: %s\n", path.c_str(),
               title != nullptr ? title : "(none)", slot.length, SoundMusicGetFormat(slot.handle));
  std::fflush(Report);
}

// Plays each module on the null output in real time; a file that cannot be read or played is
// reported and passed over.
int PlayAll(const MusicOptions& options) {
  int status = 0;
  SoundInit(SoundNullDevice, WavFrequency, 0, nullptr);
  SoundStart();
  for (const std::string& path : options.files) {
    std::vector<unsigned char> bytes;
    ModuleSlot slot;
    if (!ReadWholeFile(path, &bytes) || !LoadSlot(path, bytes, slot)) {
      status = 1;
      continue;
    }
    PrintModule(path, slot);
    PlayInRealTime(slot, options.seconds);
  }
  SoundFree();
  return status;
}

// Renders every module into one WAV file. Every input is read and loaded before the file is
// created, and the file replaces an existing one only when it is complete.
int RenderAll(const MusicOptions& options) {
  uint32_t data_bytes = 0;
  if (!WavDataBytes(options, &data_bytes)) return 1;
  if (OutputIsAnInput(options.wavPath, options.files)) return 1;
  std::vector<std::vector<unsigned char>> files(options.files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!ReadWholeFile(options.files[i], &files[i])) return 1;
  }
  if (std::strcmp(options.wavPath, "-") == 0) Report = stderr;
  if (SoundInit(SoundRenderDevice, WavFrequency, 0, nullptr) == 0) {
    Complain(
        "music: cannot render: the modules' random variations would not repeat "
        "(std::random_device does not draw the fixed sequence)");
    return 1;
  }
  SoundStart();
  std::vector<std::unique_ptr<ModuleSlot>> slots;
  bool loaded = true;
  for (size_t i = 0; i < files.size() && loaded; ++i) {
    slots.push_back(std::make_unique<ModuleSlot>());
    loaded = LoadSlot(options.files[i], files[i], *slots.back());
  }
  WavStream wav;
  if (!loaded || !wav.Open(options.wavPath, data_bytes)) {
    slots.clear();
    SoundFree();
    return 1;
  }
  bool written = true;
  for (size_t i = 0; i < slots.size() && written; ++i) {
    PrintModule(options.files[i], *slots[i]);
    written = RenderToWav(*slots[i], options.seconds, wav);
    slots[i].reset();
  }
  slots.clear();
  SoundFree();
  bool committed = wav.Commit();  // says so when a write failed, and then leaves no file
  return written && committed ? 0 : 1;
}

}  // namespace

int MusicCommand(const CommandLine& args) {
  MusicOptions options;
  if (!ParseMusicOptions(args, &options)) return 2;
  return options.wavPath != nullptr ? RenderAll(options) : PlayAll(options);
}
