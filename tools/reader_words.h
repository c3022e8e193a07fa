// The archive reader as the commands use it: its log, which the tool writes only when asked,
// and its failures told in words that name the entry, the archive and the remedy.
#pragma once

#include <string>
#include <vector>

#include "archive/extraction_result.h"
#include "tools/cli.h"

// Applies --log FILE: the reader's log goes to FILE, which must not be one of the inputs.
// Without --log the tool keeps no log (and leaves the viewer's alone). False, after a
// message, when FILE is an input.
bool UseLogOption(const CommandLine& args, const std::vector<std::string>& inputs);

// Checks that an archive can be read before anything else happens: it exists, opens and is a
// regular file. False after a message naming it and the system's reason.
bool ArchiveReadable(const std::string& archive);

// Why an extraction of entry from archive failed (result says how), in one sentence (without
// "zyt: ").
std::string ExtractionFailure(const std::string& archive, const std::string& entry,
                              const char* password, const ExtractionResult& result);
