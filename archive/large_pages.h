// Large pages on request, for blocks of several MiB that are filled from start to end.
//
// Each first touch of an ordinary 4 KiB page is a page fault, which on a virtual machine costs
// several microseconds; one 2 MiB page takes the place of 512 of them. Where the system grants
// large pages only when asked (Linux's transparent huge pages in "madvise" mode), a block asks
// for them with a hint. Elsewhere the hint is nothing. Either way the bytes are the same.
#pragma once

#include <cstddef>

// The large page the hint asks for.
constexpr size_t LargePageSize = size_t{2} << 20;

// Asks for large pages for the whole ones within [p, p + bytes). Only a hint: a refusal
// leaves ordinary pages.
void PreferLargePages(void* p, size_t bytes);
