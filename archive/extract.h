// Extraction of one named entry of a RAR 2.x archive into memory.
//
// ExtractFile and ExtractFileChecked work on the one process-wide ReaderState (see
// reader_state.h): one of them at a time. ExtractEntry does the same on a state of the
// caller's and gives its result as a value.
#pragma once

#include <cstdint>
#include <functional>

#include "archive/extraction_result.h"
#include "archive/first_bytes.h"

struct ReaderState;

// The two archives the viewer reads, in the working directory.
inline constexpr const char* InterfaceArchiveName = "iface.dat";
inline constexpr const char* PackArchiveName = "varoroz1.rar";

// The archive selected last: one of the two names above. The viewer passes it to its loads
// (LoadTexture, LoadFont, ModuleSlot::LoadModule, ...), which read only the archive given.
extern const char* CurrentArchive;

// which 0 selects the interface archive, any other value the pack archive.
void SelectArchive(int32_t which);

// Extracts entry_name from the archive at archive_path. On success *block points to a new
// block of exactly the entry's unpacked size (allocated with std::malloc, released by the
// caller with std::free), *size holds the bytes produced, and the result is nonzero. On
// failure *block is null, *size is 0 and the result is 0; the extraction log says why.
// password may be null.
int32_t ExtractFile(uint8_t** block, uint32_t* size, const char* entry_name,
                    const char* archive_path, const char* password);

// ExtractFile, with check shown the entry's first `count` bytes (all of a shorter entry) as
// soon as they are in the block, before the rest is decoded: a packed entry is decoded up to
// the first flush of the window (at most 1 MiB), a stored one read up to count bytes rounded
// up to the cipher's 16-byte blocks. A damaged entry that ends before them is shown what it
// gave. Every extraction that finds the entry shows it to check exactly once, before it can
// succeed. When check refuses the bytes the extraction stops there and fails like any other,
// with "Error - the first bytes of >NAME< were refused!" in the log, so that a caller refuses
// an entry by its header without unpacking all of it (the block was reserved, but only the
// bytes decoded so far were ever written). With a check that accepts, the extraction gives
// ExtractFile's result and bytes.
int32_t ExtractFileChecked(uint8_t** block, uint32_t* size, const char* entry_name,
                           const char* archive_path, const char* password, uint32_t count,
                           const FirstBytesCheck& check);

// The result of the last ExtractFile or ExtractFileChecked: why it failed, as a value.
const ExtractionResult& LastExtractionResult();

// What ExtractEntry is to extract: ExtractFileChecked's arguments (no check when check is
// null).
struct ExtractionRequest {
  const char* entry_name = nullptr;
  const char* archive_path = nullptr;
  const char* password = nullptr;
  uint32_t first_bytes = 0;
  const FirstBytesCheck* check = nullptr;
};

// ExtractFileChecked on the state reader: *block and *size as there, the log as there, and
// the result as a value (Ok() exactly when ExtractFileChecked would give nonzero).
ExtractionResult ExtractEntry(ReaderState& reader, const ExtractionRequest& request,
                              uint8_t** block, uint32_t* size);
