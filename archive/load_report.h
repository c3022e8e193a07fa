// What the viewer could not load, and why: every load of an entry is recorded here with the
// problem that stopped it (none when it loaded), so that the viewer can name what its pack
// lacks once start-up is done. `zyt check` describes the same problems with the same words.
#pragma once

#include <string>
#include <vector>

#include "archive/extraction_result.h"

struct LoadRecord {
  std::string archive;  // the archive's name as the load gave it
  std::string name;     // the entry
  std::string problem;  // empty when the entry loaded
};

// Notes a load of name from archive. A later load of the same entry replaces the record, so
// each entry appears once, in the order of its first load.
void RecordLoad(const char* archive, const char* name, const std::string& problem);
const std::vector<LoadRecord>& LoadRecords();
void ClearLoadRecords();

// Why an extraction failed, in a few plain words: the system's reason when the archive
// cannot be opened, else what the reader found ("not in the archive", "damaged: its CRC-32
// does not match", ...).
std::string ExtractionProblem(const ExtractionResult& result);

// The problem of a module that the sound layer does not take.
inline constexpr const char* NotAModuleProblem = "not a module the sound layer recognises";

// One line for a failed load: "NAME" in ARCHIVE: PROBLEM.
std::string DescribeLoadProblem(const LoadRecord& record);
