/*
 * Maps archive entry names to file paths and writes a set of outputs there, replacing the previous
 * contents of both archive subfolders. The writer takes its paths from the same mapping that
 * callers use, so both agree on where an entry lies.
 */
#include "content/generate/staging.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string StagingPath(const std::string& staging, Archive archive, const std::string& name) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return staging + (archive == Archive::Interface ? "/iface/" : "/pack/") + relative;
}

std::string StagingPath(const std::string& staging, const Output& output) {
  return StagingPath(staging, output.archive, output.name);
}

bool WriteStaging(const std::string& staging, const std::vector<Output>& outputs) {
  std::error_code error;
  fs::remove_all(fs::path(staging) / "iface", error);
  fs::remove_all(fs::path(staging) / "pack", error);
  for (const Output& output : outputs) {
    fs::path path = StagingPath(staging, output);
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(output.bytes.data()),
              static_cast<std::streamsize>(output.bytes.size()));
    // A folder that could not be created shows up here too, since the stream then fails to open.
    // Files already written stay in place.
    if (!out) {
      std::fprintf(stderr, "zytgen: cannot write %s\n", path.string().c_str());
      return false;
    }
  }
  return true;
}
