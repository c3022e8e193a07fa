// How the writer fuzz target reads an input. The first byte chooses the archive: bits 0-1 the
// method (stored, fast, normal, best), bit 2 solid, bit 3 the audio mode allowed, bit 4
// enciphered with WriterFuzzPassword, bit 5 the alternative marker. The second says where the
// rest is split into two entries (its share of 255). The ordinary tests replay the target's
// findings with the same reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/writer/archive_writer.h"

inline constexpr const char* WriterFuzzPassword = "fuzz";

inline rar_writer::ArchiveOptions WriterOptionsFrom(uint8_t choice) {
  constexpr rar_writer::Method Methods[4] = {rar_writer::Method::Store, rar_writer::Method::Fast,
                                             rar_writer::Method::Normal, rar_writer::Method::Best};
  rar_writer::ArchiveOptions options;
  options.method = Methods[choice & 3];
  options.solid = (choice & 4) != 0;
  options.audio_auto = (choice & 8) != 0;
  if (choice & 16) options.password = WriterFuzzPassword;
  options.alternative_marker = (choice & 32) != 0;
  return options;
}

// The two entries of an input of at least two bytes.
inline std::vector<rar_writer::ArchiveEntry> WriterEntriesFrom(const uint8_t* data, size_t size) {
  size_t split = (size - 2) * data[1] / 255;
  return {
      {"one.bin", std::vector<uint8_t>(data + 2, data + 2 + split)},
      {"dir\\two.bin", std::vector<uint8_t>(data + 2 + split, data + size)},
  };
}
