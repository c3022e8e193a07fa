#include "archive/output_block.h"

#include <cstdlib>

#include "archive/large_pages.h"

namespace {

// Below this a block gains nothing from large pages.
constexpr uint32_t LargePageMinimum = 4u << 20;

}  // namespace

uint8_t* AllocateZeroedBlock(uint32_t size) {
  auto* block = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  if (block != nullptr && size >= LargePageMinimum) PreferLargePages(block, size);
  return block;
}
