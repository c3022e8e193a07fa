// What the viewer could not load, and why: every load of an entry is recorded here with the
// problem that stopped it (none when it loaded), so that the viewer can name what its pack
// lacks once start-up is done. `zyt check` describes the same problems with the same words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/extraction_result.h"

// How a load of an entry ended.
enum class LoadFailure : uint8_t {
  None,        // it loaded
  Extraction,  // the reader could not extract it: LoadRecord::extraction says why
  Content,     // it was extracted, but is not what the load takes: LoadRecord::content says why
};

struct LoadRecord {
  std::string archive;  // the archive's name as the load gave it
  std::string name;     // the entry
  LoadFailure failure = LoadFailure::None;
  ExtractionResult extraction;  // Extraction: the reader's result
  std::string content;          // Content: what is wrong with the bytes, in a few plain words

  bool Loaded() const { return failure == LoadFailure::None; }
};

// The records of a load that worked, of one the reader could not extract, and of one whose
// bytes were not what the load takes.
LoadRecord LoadedRecord(const char* archive, const char* name);
LoadRecord NotExtractedRecord(const char* archive, const char* name,
                              const ExtractionResult& result);
LoadRecord NotTakenRecord(const char* archive, const char* name, const std::string& content);

// Notes a load. A later load of the same entry replaces the record, so each entry appears
// once, in the order of its first load.
void RecordLoad(const LoadRecord& record);
const std::vector<LoadRecord>& LoadRecords();
void ClearLoadRecords();

// Why an extraction failed, in a few plain words: the system's reason when the archive
// cannot be opened, else what the reader found ("not in the archive", "damaged: its CRC-32
// does not match", ...).
std::string ExtractionProblem(const ExtractionResult& result);

// The problem of a module that the sound layer does not take.
inline constexpr const char* NotAModuleProblem = "not a module the sound layer recognises";

// What went wrong with a load that failed, in a few plain words.
std::string LoadProblem(const LoadRecord& record);

// One line for a failed load: "NAME" in ARCHIVE: PROBLEM.
std::string DescribeLoadProblem(const LoadRecord& record);
