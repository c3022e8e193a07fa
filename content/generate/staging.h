// The staging folder: every entry of both archives as a plain file, from which `zyt create`
// makes the archives and against which the tests compare what comes out of them.
#pragma once

#include <string>
#include <vector>

#include "content/generate/generator.h"

// The file that holds an entry: STAGING/iface/NAME or STAGING/pack/NAME, the entry's
// backslashes turned into folder separators.
std::string StagingPath(const std::string& staging, const Output& output);
std::string StagingPath(const std::string& staging, Archive archive, const std::string& name);

// Empties the folder and writes every output; false (with a message) on failure.
bool WriteStaging(const std::string& staging, const std::vector<Output>& outputs);
