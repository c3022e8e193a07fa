#include "app/heap.h"

#include <cstdint>
#include <cstdlib>  // and with it the C library's own header, which says whether it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__)
constexpr int MiB = 1024 * 1024;
constexpr int MappedBlockThreshold = 32 * MiB;
constexpr int HeapGrowth = 256 * MiB;
constexpr uintptr_t HugePage = 2 * MiB;

// Grows the heap by its growth step now, and asks for huge pages over the new part: the
// kernel backs each whole 2 MiB of it with one page when it is first touched.
void AskForHugePages() {
  auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  // Below the threshold: the heap grows by the step. Kept afterwards: it is not trimmed. (The
  // pointer is volatile so that the compiler cannot drop the unused block.)
  void* volatile probe = std::malloc(MiB);
  std::free(probe);
  auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  uintptr_t start = (before + HugePage - 1) & ~(HugePage - 1);
  uintptr_t end = after & ~(HugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#endif

}  // namespace

void PrepareHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, MappedBlockThreshold);
  mallopt(M_TOP_PAD, HeapGrowth);
  mallopt(M_TRIM_THRESHOLD, -1);  // never give the heap's top back
  AskForHugePages();
#endif
}
