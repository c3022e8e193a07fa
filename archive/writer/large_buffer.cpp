#include "archive/writer/large_buffer.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rar_writer {

namespace {

constexpr size_t LargePage = size_t{2} << 20;

}  // namespace

void* AllocateLarge(size_t bytes) {
  // aligned_alloc takes a whole number of alignments.
  const size_t size = (bytes + LargePage - 1) / LargePage * LargePage;
  void* p = std::aligned_alloc(LargePage, size);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a hint: a refusal leaves ordinary pages.
  madvise(p, size, MADV_HUGEPAGE);
#endif
  return p;
}

}  // namespace rar_writer
