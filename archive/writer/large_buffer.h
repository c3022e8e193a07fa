// Buffers of several MiB that the writer fills as the stream reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rar_writer {

struct FreeLargeBuffer {
  void operator()(void* p) const;
};

template <typename T>
using LargeBuffer = std::unique_ptr<T[], FreeLargeBuffer>;

// Uninitialised room for `bytes` bytes, aligned to a large page and asking for large pages
// (archive/large_pages.h).
void* AllocateLarge(size_t bytes);

template <typename T>
LargeBuffer<T> MakeLargeBuffer(size_t count) {
  return LargeBuffer<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace rar_writer
