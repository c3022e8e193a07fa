// Extraction of one named entry of a RAR 2.x archive into memory.
//
// The reader keeps its state at module level: one extraction at a time, not reentrant.
#pragma once

#include <cstdint>

// The two archives the viewer reads, in the working directory.
inline constexpr const char* InterfaceArchiveName = "iface.dat";
inline constexpr const char* PackArchiveName = "varoroz1.rar";

// The archive that asset loads read from: one of the two names above.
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
