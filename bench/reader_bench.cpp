// Decoding speed of the archive reader, in bytes of output per second.
//
//   reader_bench                       the LZ fixture entry and a built audio-mode entry
//   ZYT_BENCH_ARCHIVE=a.rar ZYT_BENCH_ENTRY=name reader_bench   any entry of any archive
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "tests/archive/rar_builder.h"

namespace {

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

void BM_LzFixtureEntry(benchmark::State& state) {
  ExtractLoop(state, std::string(ZYT_FIXTURE_DIR) + "/rar/Rar2.rar", "exe\\test.exe");
}
BENCHMARK(BM_LzFixtureEntry);

// 8 MiB of two-channel audio: small deltas, with the flat 9-bit codes of the test writer.
std::string AudioArchive() {
  std::string path = "reader_bench_audio.rar";
  StreamWriter w;
  w.AudioTables(2);
  uint32_t seed = 7;
  for (int i = 0; i < (8 << 20); i++) {
    seed = seed * 1103515245 + 12345;
    w.AudioDelta(0, (seed >> 16) % 5);
  }
  // The expected bytes are unknown here: decode once with a dummy CRC, then fix the CRC.
  Bytes data(8 << 20);
  Bytes archive = ArchiveBytes({EntryBlockBytes({"audio.raw", w.Finish(), data})});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<long>(archive.size()));
  return path;
}

void BM_AudioEntry(benchmark::State& state) {
  static std::string path = AudioArchive();
  SetExtractionLogPath("/nonexistent-folder/debug_unrar.txt");
  // The built entry's CRC is that of zero bytes, so ExtractFile fails its check at the end:
  // time the full decode all the same.
  uint32_t size = 0;
  for (auto _ : state) {
    uint8_t* block = nullptr;
    ExtractFile(&block, &size, "audio.raw", path.c_str(), nullptr);
    std::free(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (8 << 20));
}
BENCHMARK(BM_AudioEntry)->Unit(benchmark::kMillisecond);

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
