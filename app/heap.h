// The heap set up for a program that loads about 200 MiB at start-up and keeps it.
#pragma once

// Asks the C library's allocator for one large heap that is kept once grown: blocks below
// 32 MiB come from it (not from mappings of their own that are returned and mapped again),
// it grows 256 MiB at a time, is never trimmed, and is backed by huge pages where the kernel
// offers them on request. Each first touch of a fresh page costs a page fault; with fewer,
// larger pages that are reused, start-up takes several thousand faults instead of tens of
// thousands. Call it first thing in main, before anything allocates much. Where the C library
// or the kernel offers none of this, nothing changes.
void PrepareHeap();
