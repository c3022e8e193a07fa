// Modules read ahead of their load, on another thread (the start-up's extraction ahead).
//
// Reading a module (parsing it, unpacking its samples) is most of what SoundMusicLoad costs.
// A thread that has a module's bytes before the program's thread asks for them can read it
// then; SoundMusicLoad of the same bytes later takes that reading instead of making its own.
// The module read is the same either way: fresh, at its beginning, never played.
#pragma once

#include <cstdint>

struct openmpt_module;

// Reads the module in `length` bytes at `file` and keeps it for a SoundMusicLoad of the same
// block: the same address, length and content. Keeps nothing when the bytes are no module.
// May be called from any thread.
void SoundMusicPrepare(const void* file, uint32_t length);

// The module read ahead from this block, now the caller's; null when none was.
openmpt_module* TakePreparedModule(const void* file, uint32_t length);

// Frees every module read ahead and not taken.
void SoundMusicForgetPrepared();

// The decoder's reading of a module from memory, as SoundMusicLoad makes it: silent, errors
// ignored. Null when the bytes are no module it can play.
openmpt_module* ReadModule(const void* file, uint32_t length);
