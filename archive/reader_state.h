// The archive reader's state: everything one extraction works on, in one struct that every
// function of the reader takes by reference (or the part of it it needs).
//
// A ReaderState holds the archive being walked and the entry header last read, the packed
// input buffer, the Huffman tables, the LZ window state, the audio predictor and the cipher
// keys. The decoder state (tables, window position, recent distances, audio channels)
// deliberately survives from one entry to the next: entries of a solid archive continue the
// stream of the entry before. Two extractions on two states do not touch each other (the log
// file and the kept resume points are shared: see extraction_log.h and resume_point.h); one
// state serves one extraction at a time. ExtractFile and its relatives work on one
// process-wide state, ProcessReader().
#pragma once

#include <cstdint>
#include <cstdio>

#include "archive/cipher.h"
#include "archive/message_list.h"
#include "archive/extraction_result.h"
#include "archive/first_bytes.h"
#include "archive/walk_state.h"

// Format notes: sizes fixed by the format and by this reader.
inline constexpr uint32_t WindowSize = 1u << 20;  // the LZ window, 1 MiB
inline constexpr uint32_t WindowMask = WindowSize - 1;
inline constexpr int32_t InputSize = 8192;  // packed bytes per buffer fill
inline constexpr int32_t InputKeep = 32;    // bytes carried over at a refill (8192 - 8160)
// Zero bytes behind the input buffer: the bit reader loads eight bytes from pos on.
inline constexpr int32_t InputSlack = 16;
inline constexpr uint32_t MaxNameLength = 259;       // entry names, without the terminator
inline constexpr uint32_t MaxPathLength = 255;       // archive path and password
inline constexpr uint32_t MainSymbols = 298;         // literals, lengths and controls
inline constexpr uint32_t DistanceSymbols = 48;      // distance slots
inline constexpr uint32_t RepeatLengthSymbols = 28;  // length slots of repeated distances
inline constexpr uint32_t AudioSymbols = 257;        // 256 byte deltas and "new tables"
inline constexpr uint32_t LengthCodeSymbols = 19;    // the pre-code of code lengths
inline constexpr uint32_t MaxChannels = 4;
inline constexpr uint32_t MaxTableLengths = MaxChannels * AudioSymbols;  // 1,028
inline constexpr uint32_t LzTableLengths = MainSymbols + DistanceSymbols + RepeatLengthSymbols;

// Block types and flags of the block headers.
inline constexpr uint8_t ArchiveBlock = 0x73;
inline constexpr uint8_t EntryBlock = 0x74;
inline constexpr uint8_t SubBlockType = 0x77;
inline constexpr uint16_t ArchiveSolidFlag = 0x0008;
inline constexpr uint16_t EntryEncipheredFlag = 0x0004;
inline constexpr uint16_t EntrySolidFlag = 0x0010;      // continues the stream of the entry before
inline constexpr uint16_t EntryDirectoryMask = 0x00E0;  // all three bits set: a directory
inline constexpr uint16_t LongBlockFlag = 0x8000;       // packed_size bytes follow the header
inline constexpr uint8_t StoredMethod = 0x30;

// The 13 bytes after the marker.
struct ArchiveHeader {
  uint16_t header_crc;
  uint8_t block_type;
  uint16_t flags;
  uint16_t header_size;
};

// The 32-byte fixed part of a block header; the name follows it.
struct EntryHeader {
  uint16_t header_crc;
  uint8_t block_type;
  uint16_t flags;
  uint16_t header_size;
  uint32_t packed_size;
  uint32_t unpacked_size;
  uint8_t host_os;
  uint32_t data_crc;
  uint32_t mtime;
  uint8_t unpack_version;
  uint8_t method;
  uint16_t name_length;
  uint32_t attributes;
};

// The archive being walked and the entry being extracted.
struct ExtractionState {
  char wanted_name[MaxNameLength + 1];
  char archive_path[MaxPathLength + 1];
  char password[MaxPathLength + 1];  // first byte 0 when none
  std::FILE* archive;
  uint8_t* window;
  uint8_t* output;           // block of the wanted entry, unpacked_size bytes, or null when
                             // the entry is only checked: its bytes then pass through
  uint32_t output_crc;       // a running CRC-32 (no initial value, no final complement)
  uint32_t output_capacity;  // the block's size
  uint32_t* size_output;     // the caller's size variable
  ArchiveHeader archive_header;
  EntryHeader entry;
  char entry_name[MaxNameLength + 1];
  uint8_t last_block_type;
  int64_t block_start;
  int64_t next_block;
  bool found;
  uint32_t header_crc;  // running CRC-32 of the entry header being read
  bool header_crc_ok;
  uint32_t packed_bytes_left;
  int64_t bytes_left;  // BytesLeft: may end below -1 when the last match overshoots
  uint8_t cipher_version;
  FirstBytesLook look;      // the check of ExtractFileChecked, if any
  ExtractionResult result;  // how the extraction went so far
};

// Packed bytes of the current entry and the bit position in them.
struct PackedInput {
  uint8_t bytes[InputSize + InputSlack];
  int32_t pos;   // byte that holds the next unread bit
  uint32_t bit;  // bits of bytes[pos] already used, from the most significant one
  int32_t top;   // valid bytes in the buffer
};

// Bits of a code resolved by one lookup in DecodeTable::lookup.
inline constexpr uint32_t LookupBits = 10;

// A canonical Huffman decode table of up to MainSymbols symbols: the code lengths in the
// form the format describes (limits, first_index, symbols), and a lookup table built from
// them for the decoding loops.
struct DecodeTable {
  uint32_t symbol_count;
  uint32_t limits[16];       // left-aligned 16-bit bound of the codes of length L or less
  uint32_t first_index[16];  // index in symbols of the first code of length L
  uint32_t symbols[MainSymbols];
  // What each symbol means to the loop that decodes it (see SymbolEntry in huffman.h).
  const uint32_t* meanings;
  // For every LookupBits-bit prefix whose code is at most LookupBits long: the entry of its
  // symbol with the code length. 0 sends the lookup the long way through limits.
  uint32_t lookup[1u << LookupBits];
};

struct DecoderTables {
  DecodeTable length_code_table;
  DecodeTable main_table;
  DecodeTable distance_table;
  DecodeTable repeat_length_table;
  DecodeTable audio_tables[MaxChannels];
  uint8_t previous_lengths[MaxTableLengths];
  bool audio_mode;
  uint32_t channel_count;    // 1..4
  uint32_t current_channel;  // 0..3
};

struct LzState {
  uint32_t write_pos;
  uint32_t flushed_pos;
  // The window holds zero bytes from here to its end (it starts zeroed, and every byte the
  // decoder writes passes through a flush, which moves this on): a reset clears only the
  // bytes before it, which a short entry keeps to a few pages instead of the whole 1 MiB.
  uint32_t dirty_end;
  uint32_t recent_distances[4];
  uint32_t recent_index;
  uint32_t last_match_length;
  uint32_t last_match_distance;
};

struct AudioChannelState {
  int32_t weights[5];  // of deltas[0..3] and of the cross-channel delta
  int32_t deltas[4];   // the channel's last byte delta, the change of it, and two older ones
  int32_t last_delta;
  // Errors of the candidate moves since the last move: [0] no move; [1 + k] weights[k] one
  // lower; [6 + k] weights[k] one higher.
  uint32_t error_sums[11];
  uint32_t byte_count;
  uint8_t last_byte;
};

struct AudioState {
  AudioChannelState channels[MaxChannels];
  int32_t cross_delta;  // byte delta of the last output byte of any channel
};

struct ReaderState {
  ExtractionState extraction;
  PackedInput input;
  DecoderTables tables;
  LzState lz;
  AudioState audio;
  CipherState cipher;
  WalkState walk;          // the walk under way (see resume_point.h)
  bool last_walk_resumed;  // whether the last walk went on from a kept point
  MessageList messages;    // what the reader said during its last call
};

// The state behind ExtractFile, ExtractFileChecked and CheckArchive: one per process, so that
// a solid archive's stream carries over from one call to the next.
ReaderState& ProcessReader();
