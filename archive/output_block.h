// The memory blocks an extraction fills: the caller's output block and the window.
#pragma once

#include <cstdint>

// A zero-filled block of size bytes (at least one) that the caller releases with std::free,
// or null. A large block is written once from its start to its end; where the system grants
// large pages on request, the block asks for them, so that filling it costs one page fault
// per 2 MiB instead of one per 4 KiB. The bytes and the way the block is released are the
// same either way.
uint8_t* AllocateZeroedBlock(uint32_t size);
