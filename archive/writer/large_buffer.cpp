#include "archive/writer/large_buffer.h"

#include <cstdlib>
#include <new>

#include "archive/large_pages.h"

namespace rar_writer {

void FreeLargeBuffer::operator()(void* p) const {
  std::free(p);
}

void* AllocateLarge(size_t bytes) {
  // Aligned to a large page, and a whole number of them, so that every part can be one.
  const size_t rounded = (bytes + LargePageSize - 1) & ~(LargePageSize - 1);
  void* p = std::aligned_alloc(LargePageSize, rounded);
  if (p == nullptr) throw std::bad_alloc();
  PreferLargePages(p, rounded);
  return p;
}

}  // namespace rar_writer
