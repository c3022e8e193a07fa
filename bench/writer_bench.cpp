// Packing speed of the archive writer per method, in bytes per second of input.
// Inputs: the executable and the JPEG of the reference archive (read with our reader), a
// generated text and 16-bit stereo samples, about 330 KB in all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/writer/archive_writer.h"

namespace {

using rar_writer::ArchiveEntry;
using rar_writer::Method;

// Copies the extracted entry into a vector, so the block from ExtractFile can be freed here. A
// failed extraction gives an empty vector, and the entry then stays in the inputs with no data.
std::vector<uint8_t> FromReferenceArchive(const char* name) {
  std::string path = std::string(ZYT_SOURCE_DIR) + "/tests/fixtures/rar/Rar2.rar";
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!ExtractFile(&block, &size, name, path.c_str(), nullptr)) return {};
  std::vector<uint8_t> data(block, block + size);
  std::free(block);
  return data;
}

// Built on the first call and kept, so that every method packs the same bytes.
const std::vector<ArchiveEntry>& Inputs() {
  static const std::vector<ArchiveEntry> inputs = [] {
    std::vector<ArchiveEntry> e;
    e.push_back({"exe\\test.exe", FromReferenceArchive("exe\\test.exe")});
    e.push_back({"jpg\\test.jpg", FromReferenceArchive("jpg\\test.jpg")});
    std::string text;
    const char* words[] = {"pack ", "viewer ", "archive ", "the ", "music\n", "of ", "zoom "};
    // The fixed seed and the unsigned wrap-around repeat the same text on every run. The first
    // step gives s = 1015568748; s >> 16 is 15496, and 15496 % 7 = 5 picks "of ".
    for (uint32_t i = 0, s = 1; text.size() < 120000; ++i) {
      s = s * 1664525u + 1013904223u;
      text += words[(s >> 16) % 7];
    }
    e.push_back({"text.txt", std::vector<uint8_t>(text.begin(), text.end())});
    std::vector<uint8_t> samples;
    for (int i = 0; i < 30000; ++i) {
      for (int v : {static_cast<int>(9000 * std::sin(i / 17.0)),
                    static_cast<int>(7000 * std::cos(i / 23.0))}) {
        // Low byte first: -300 is stored as D4 FE. The values stay within 9000 either way, so two
        // bytes hold them.
        samples.push_back(static_cast<uint8_t>(v));
        samples.push_back(static_cast<uint8_t>(v >> 8));
      }
    }
    e.push_back({"stereo.raw", samples});
    return e;
  }();
  return inputs;
}

void BM_Pack(benchmark::State& state) {
  rar_writer::ArchiveOptions options;
  // Both arguments arrive as integers, in the order of ArgNames below.
  options.method = static_cast<Method>(state.range(0));
  options.solid = state.range(1) != 0;
  size_t input_bytes = 0;
  // The first call to Inputs extracts and generates the data here, outside the timed loop.
  for (const ArchiveEntry& e : Inputs()) input_bytes += e.data.size();
  size_t packed = 0;
  for (auto _ : state) {
    std::vector<uint8_t> archive = rar_writer::BuildArchive(Inputs(), options);
    packed = archive.size();
    benchmark::DoNotOptimize(archive.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input_bytes));
  // Packed size over input size: 0.4 means the archive takes 40 % of the input, so lower is
  // better.
  state.counters["ratio"] = static_cast<double>(packed) / input_bytes;
}

// Best runs twice, so that its solid and non-solid results can be compared.
BENCHMARK(BM_Pack)
    ->ArgNames({"method", "solid"})
    ->Args({static_cast<int>(Method::Store), 0})
    ->Args({static_cast<int>(Method::Fast), 0})
    ->Args({static_cast<int>(Method::Normal), 0})
    ->Args({static_cast<int>(Method::Best), 0})
    ->Args({static_cast<int>(Method::Best), 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
