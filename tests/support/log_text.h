// The extraction log as tests compare it.
#pragma once

#include <string>

// The log file's whole text (empty when there is none).
std::string ReadExtractionLog(const std::string& path);
// The text with each entry's millisecond time taken out, which differs from run to run.
std::string WithoutLogTimes(const std::string& log);
