// Memory for the writer's large tables (the match trees' links, the stream window), on large
// pages where the system offers them. The trees' walks read nodes anywhere in a 1 MiB window,
// so most far nodes miss the translation cache on ordinary 4 KiB pages as well as the data
// cache; with 2 MiB pages the 8 MiB of links need four entries.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace rar_writer {

struct FreeLargeBuffer {
  void operator()(void* p) const { std::free(p); }
};

template <typename T>
using LargeBuffer = std::unique_ptr<T[], FreeLargeBuffer>;

// Uninitialised memory of `bytes` bytes, aligned to a large page; pages become resident as
// they are touched. Throws std::bad_alloc when there is none.
void* AllocateLarge(size_t bytes);

template <typename T>
LargeBuffer<T> MakeLargeBuffer(size_t count) {
  return LargeBuffer<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace rar_writer
