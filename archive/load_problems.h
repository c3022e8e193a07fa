// What a run's loads could not load, told once per cause. When an archive itself is missing,
// is no RAR archive or is damaged in its structure (cut short, a broken block header), that
// is one line for the archive, saying where and what is wrong and how many of the loads it
// spoiled, instead of one line per entry. An entry that is damaged on its own, missing from
// an intact archive, or not what its load takes keeps a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/load_report.h"

struct LoadProblemLine {
  size_t record;     // the first of the records the line speaks for
  std::string text;  // without the program's name
};

// The lines for the failed loads among records, in the order of the records they speak for.
// folder is where the archives named in the records lie ("" for the working directory); an
// archive's structure is read there (its headers only) when loads from it failed.
std::vector<LoadProblemLine> DescribeLoadProblems(const std::vector<LoadRecord>& records,
                                                  const std::string& folder);
