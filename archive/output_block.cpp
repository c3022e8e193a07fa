#include "archive/output_block.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

void PreferLargePages([[maybe_unused]] uint8_t* block, [[maybe_unused]] uint32_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Below this a block gains nothing from large pages.
  constexpr uint32_t LargePageMinimum = 4u << 20;
  if (size < LargePageMinimum) return;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + size) & ~(page - 1);
  // Only a hint: a refusal leaves ordinary pages.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

uint8_t* AllocateZeroedBlock(uint32_t size) {
  auto* block = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  if (block != nullptr) PreferLargePages(block, size);
  return block;
}
