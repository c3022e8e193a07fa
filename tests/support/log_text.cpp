/*
 * Reads a log in one go and strips the times from its entries by regular expression.
 */
#include "tests/support/log_text.h"

#include <fstream>
#include <regex>
#include <sstream>

std::string ReadExtractionLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WithoutLogTimes(const std::string& log) {
  // Each entry starts " <time> ms (line ...".
  static const std::regex time(R"(\n *[0-9]+ ms \()");
  return std::regex_replace("\n" + log, time, "\n(");
}
