// Decoding speed of the archive reader, in bytes of output per second, per kind of data:
//
//   BM_Extract/lz_text        4 MB of generated text, LZ mode
//   BM_Extract/lz_binary      4 MB of machine code (this executable), LZ mode
//   BM_Extract/audio_1ch..4ch 2 MB of smooth signals interleaved over 1..4 channels (sound,
//                             image rows), audio mode; the counter "channels" is the channel
//                             count the writer chose
//   BM_Extract/stored         8 MB stored
//   BM_LzFixtureEntry         the executable of the reference archive (45 KB)
//   BM_Crc32/fast, /portable  the CRC-32 of 8 MB: carry-less multiply (where the CPU has
//                             it) and the sliced tables
//   ZYT_BENCH_ARCHIVE=a.rar ZYT_BENCH_ENTRY=name reader_bench --benchmark_filter=Given
//                             any entry of any archive
//
// The archives are packed once per run by the archive writer (normal method) into the
// working directory. Each measurement is a whole ExtractFile call: open, scan, decode, CRC.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/crc32.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/writer/archive_writer.h"
#include "archive/writer/mode_planner.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text of words of skewed frequencies, in lines and sentences.
Bytes GeneratedText(size_t size) {
  std::vector<std::string> words;
  const char* parts[] = {"ar",  "chi", "ve", "pack", "pic", "ture", "mu",  "sic", "zo", "om",
                         "the", "of",  "in", "de",   "co",  "der",  "win", "dow", "ta", "ble"};
  uint32_t s = 1;
  auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 16; };
  for (int i = 0; i < 400; i++) {
    std::string w;
    for (uint32_t k = 0, n = 1 + next() % 3; k < n; k++) w += parts[next() % 20];
    words.push_back(w);
  }
  std::string text;
  while (text.size() < size) {
    uint32_t r = next() % 1000;
    text += words[r * r / 2500];  // small indices far more often
    uint32_t p = next() % 16;
    text += p == 0 ? ".\n" : p == 1 ? ", " : " ";
  }
  text.resize(size);
  return Bytes(text.begin(), text.end());
}

// The running executable, repeated up to size.
Bytes MachineCode(size_t size) {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  Bytes code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes out(size);
  for (size_t i = 0; i < size && !code.empty(); i++) out[i] = code[i % code.size()];
  return out;
}

// channels interleaved smooth curves with a little noise, as sound or image rows.
Bytes SmoothSignal(size_t size, int channels) {
  Bytes out(size);
  uint32_t s = 7;
  for (size_t i = 0; i < size; i++) {
    size_t t = i / channels;
    int c = static_cast<int>(i % channels);
    s = s * 1103515245 + 12345;
    double v = 100 * std::sin(t / (30.0 + 11 * c)) + 20 * std::sin(t / (7.0 + c));
    out[i] = static_cast<uint8_t>(128 + static_cast<int>(v) + static_cast<int>((s >> 16) % 5));
  }
  return out;
}

struct Sample {
  const char* name;
  Bytes data;
  rar_writer::Method method;
  bool audio;
};

std::string PackedPath(const Sample& sample) {
  std::string path = std::string("reader_bench_") + sample.name + ".rar";
  rar_writer::ArchiveOptions options;
  options.method = sample.method;
  options.audio_auto = sample.audio;
  Bytes archive = rar_writer::BuildArchive({{"data.bin", sample.data}}, options);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<long>(archive.size()));
  return path;
}

void ExtractLoop(benchmark::State& state, const std::string& archive, const std::string& entry) {
  SetExtractionLogPath("/nonexistent-folder/debug_unrar.txt");  // measure decoding, not logging
  uint32_t size = 0;
  for (auto _ : state) {
    uint8_t* block = nullptr;
    if (!ExtractFile(&block, &size, entry.c_str(), archive.c_str(), nullptr)) {
      state.SkipWithError("extraction failed");
      return;
    }
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void BM_Extract(benchmark::State& state, Sample (*make)()) {
  static std::vector<std::pair<std::string, std::string>> packed;  // name, path
  Sample sample = make();
  std::string path;
  for (const auto& [name, p] : packed) {
    if (name == sample.name) path = p;
  }
  if (path.empty()) {
    path = PackedPath(sample);
    packed.push_back({sample.name, path});
  }
  if (sample.audio) {
    // The channel count the writer's planner picks for the start of the data.
    rar_writer::AudioState fresh{};
    auto regions =
        rar_writer::PlanModes(sample.data.data(), static_cast<uint32_t>(sample.data.size()), fresh,
                              0, 0, rar_writer::PlanPiece);
    state.counters["channels"] = regions.empty() ? 0 : regions.front().channels;
  }
  ExtractLoop(state, path, "data.bin");
}

Sample LzText() {
  return {"lz_text", GeneratedText(4 << 20), rar_writer::Method::Normal, false};
}
Sample LzBinary() {
  return {"lz_binary", MachineCode(4 << 20), rar_writer::Method::Normal, false};
}
template <int Channels>
Sample Audio() {
  static const char* names[] = {"", "audio_1ch", "audio_2ch", "audio_3ch", "audio_4ch"};
  return {names[Channels], SmoothSignal(2 << 20, Channels), rar_writer::Method::Normal, true};
}
Sample Stored() {
  Bytes data(8 << 20);
  uint32_t s = 3;
  for (uint8_t& b : data) b = static_cast<uint8_t>((s = s * 1103515245 + 12345) >> 16);
  return {"stored", data, rar_writer::Method::Store, false};
}

BENCHMARK_CAPTURE(BM_Extract, lz_text, LzText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, lz_binary, LzBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, audio_1ch, Audio<1>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, audio_2ch, Audio<2>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, audio_3ch, Audio<3>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, audio_4ch, Audio<4>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Extract, stored, Stored)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state, bool fast) {
  Bytes data = Stored().data;
  for (auto _ : state) {
    uint32_t crc =
        fast ? Crc32Update(0xFFFFFFFFu, data.data(), static_cast<uint32_t>(data.size()))
             : Crc32Portable(0xFFFFFFFFu, data.data(), static_cast<uint32_t>(data.size()));
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
}
BENCHMARK_CAPTURE(BM_Crc32, fast, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crc32, portable, false)->Unit(benchmark::kMillisecond);

// The executable of the reference archive made by the original archiver.
void BM_LzFixtureEntry(benchmark::State& state) {
  ExtractLoop(state, std::string(ZYT_FIXTURE_DIR) + "/rar/Rar2.rar", "exe\\test.exe");
}
BENCHMARK(BM_LzFixtureEntry);

void BM_GivenEntry(benchmark::State& state) {
  const char* archive = std::getenv("ZYT_BENCH_ARCHIVE");
  const char* entry = std::getenv("ZYT_BENCH_ENTRY");
  if (archive == nullptr || entry == nullptr) {
    state.SkipWithError("set ZYT_BENCH_ARCHIVE and ZYT_BENCH_ENTRY");
    return;
  }
  ExtractLoop(state, archive, entry);
}
BENCHMARK(BM_GivenEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
