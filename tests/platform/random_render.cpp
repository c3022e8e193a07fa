// Renders the first seconds of a module with libopenmpt and prints a hash of the samples.
// "fixed" switches the render device's fixed random sequence on first; "free" leaves
// std::random_device as the C++ library has it. The decoder seeds its generator once per
// process, so each render is a process of its own.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

#include "platform/sound_random.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "fixed") != 0 && std::strcmp(argv[1], "free") != 0)) {
    std::fprintf(stderr, "usage: random_render fixed|free MODULE\n");
    return 2;
  }
  if (std::strcmp(argv[1], "fixed") == 0 && !SoundFixRandomSequence()) {
    std::fprintf(stderr, "random_render: the random sequence is not fixed\n");
    return 1;
  }
  std::ifstream file(argv[2], std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  openmpt::module module(bytes);
  constexpr int32_t Rate = 44100;
  std::vector<int16_t> samples(Rate * 2);
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a over the samples' bytes
  for (int second = 0; second < 4; ++second) {
    size_t frames = module.read_interleaved_stereo(Rate, Rate, samples.data());
    const auto* byte = reinterpret_cast<const unsigned char*>(samples.data());
    for (size_t i = 0; i < frames * 2 * sizeof(int16_t); ++i) {
      hash = (hash ^ byte[i]) * 0x100000001b3u;
    }
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}
