#include "archive/writer/large_buffer.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rar_writer {

namespace {

constexpr size_t LargePage = size_t{2} << 20;

}  // namespace

void FreeLargeBuffer::operator()(void* p) const {
  std::free(p);
}

void* AllocateLarge(size_t bytes) {
  // Aligned to a large page, and a whole number of them, so that every part can be one.
  const size_t rounded = (bytes + LargePage - 1) & ~(LargePage - 1);
  void* p = std::aligned_alloc(LargePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a hint: a refusal leaves ordinary pages.
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void PreferLargePages([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t begin = (start + LargePage - 1) & ~(LargePage - 1);
  const uintptr_t end = (start + bytes) & ~(LargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace rar_writer
