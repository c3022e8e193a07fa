// The sound layer: tracker modules loaded from memory, played and mixed on an audio thread.
//
// Handles are non-zero 32-bit numbers that are never reused. Every call taking a handle
// accepts 0 or a handle that was freed (by SoundMusicFree or SoundFree) and then does nothing
// and returns the failure value: 0, or null for the texts.
//
// Every call may be made from the program's thread while the audio thread renders; a call
// waits at most for the one render step of one module that is in progress. SoundInit,
// SoundStart, SoundFree and SoundRender belong to one thread of the program.
#pragma once

#include <cstdint>

// Device numbers for SoundInit.
inline constexpr int32_t SoundDefaultDevice = -1;  // the system's default audio output
inline constexpr int32_t SoundNullDevice = -2;     // no output: modules advance in real time
inline constexpr int32_t SoundRenderDevice = -3;   // no output: the caller takes the mix
                                                   // with SoundRender, as fast as it likes;
                                                   // the same calls give the same samples
// Device numbers from 0 up pick the system's audio outputs in the order it lists them.

// Opens the output at `frequency` samples per second (8000 to 192000). The audio device and
// the null output stay paused until SoundStart; the render device needs no start. `flags`
// and `window` are reserved. Non-zero on success; 0 when the device cannot be opened (the
// render device: when the modules' random variations cannot be made to repeat), the
// arguments are out of range, or the layer is already initialised.
int32_t SoundInit(int32_t device, uint32_t frequency, uint32_t flags, void* window);

// Lets the output run. Non-zero on success, 0 when SoundInit has not succeeded.
int32_t SoundStart();

// Closes the output and frees every loaded module. Non-zero on success, 0 when the layer
// was not initialised.
int32_t SoundFree();

// Loads a module from memory: `memory` must be non-zero and the module's file lies at
// file + offset, `length` bytes long. The format is recognised from the content. The layer
// keeps what it needs, so the caller may release the block as soon as this returns.
// `flags` is reserved. Returns the new handle, or 0 when the layer is not initialised or the
// bytes are not a module the layer can play. A new module is stopped at its beginning.
uint32_t SoundMusicLoad(int32_t memory, const void* file, uint64_t offset, uint32_t length,
                        uint32_t flags);

// Length of the module when `unit` is 0: the number of entries in its order list, so its
// last position's order is the length minus one. Other units are not supported (0).
uint32_t SoundMusicGetLength(uint32_t handle, int32_t unit);

// Plays the module from its current position, mixed with any others that play.
int32_t SoundMusicPlay(uint32_t handle);

// Stops the module; it keeps its position, so SoundMusicPlay continues from there.
int32_t SoundMusicStop(uint32_t handle);

// Moves to `position`: the order in the low 16 bits, the row in the next 16; the upper 32
// bits must be 0. Position 0 restarts the module from its beginning. Fails, leaving the
// position alone, when the order or the row lies outside the module.
int32_t SoundMusicSetPosition(uint32_t handle, uint64_t position);

// The position reached so far: the order in the low 16 bits, the row in the next 16. Every
// order that plays is reported by at least one call: a position not read yet is kept while
// the song moves on to an earlier order. Once a module has played to its end it stays at the
// last position it played.
uint64_t SoundMusicGetPosition(uint32_t handle);

// The module's title as zero-terminated Latin-1 text, one byte per character ('?' for a
// character outside Latin-1), that stays valid until the module is freed, or null when the
// module has no title.
const char* SoundMusicGetName(uint32_t handle);

// Short name of the module's format, as recognised from its content ("it", "s3m", "mod",
// "xm", "mo3", ...), valid until the module is freed.
const char* SoundMusicGetFormat(uint32_t handle);

// Frees the module. Non-zero on success.
int32_t SoundMusicFree(uint32_t handle);

// With SoundRenderDevice only: mixes the next `frames` frames of every playing module into
// `out` as interleaved 16-bit stereo and returns `frames`. Returns 0 and writes nothing when
// the layer was opened on another device or not at all.
uint32_t SoundRender(int16_t* out, uint32_t frames);
