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

// Uninitialised room for `bytes` bytes. Where the system grants large pages on request, the
// buffer asks for them: each first touch of a 4 KiB page is a fault, which on a virtual
// machine costs several microseconds, and a 2 MiB page takes the place of 512 of them.
void* AllocateLarge(size_t bytes);

// Asks for large pages for the whole ones within [p, p + bytes), where the system grants them.
void PreferLargePages(void* p, size_t bytes);

template <typename T>
LargeBuffer<T> MakeLargeBuffer(size_t count) {
  return LargeBuffer<T>(static_cast<T*>(AllocateLarge(count * sizeof(T))));
}

}  // namespace rar_writer
