// zyt create ARCHIVE [--solid] [--method store|fast|normal|best] [--audio auto|off]
//                    [--password P] [--marker rar|alt] NAME=PATH...
//
// Makes a RAR 2.0 archive of the given files, each stored under NAME (the pack uses
// backslashes, e.g. pictures\name.tga). The archive is written to a temporary file beside it
// and renamed at the end, so a failure never leaves a partial archive behind.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "tools/commands.h"

namespace {

using rar_writer::ArchiveEntry;
using rar_writer::ArchiveOptions;
using rar_writer::Method;

struct CreateRequest {
  std::string archive;
  ArchiveOptions options;
  std::vector<std::pair<std::string, std::string>> files;  // name, path
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "zyt create: %s\n", message.c_str());
  return false;
}

bool ParseMethod(const std::string& text, Method* method) {
  if (text == "store")
    *method = Method::Store;
  else if (text == "fast")
    *method = Method::Fast;
  else if (text == "normal")
    *method = Method::Normal;
  else if (text == "best")
    *method = Method::Best;
  else
    return false;
  return true;
}

bool ParseArguments(int argc, char** argv, CreateRequest* request) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return Fail("option " + arg + " needs a value");
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--solid") {
      request->options.solid = true;
    } else if (arg == "--method") {
      if (!value(&v)) return false;
      if (!ParseMethod(v, &request->options.method)) {
        return Fail("unknown method '" + v + "' (store, fast, normal or best)");
      }
    } else if (arg == "--audio") {
      if (!value(&v)) return false;
      if (v != "auto" && v != "off") return Fail("--audio takes auto or off, not '" + v + "'");
      request->options.audio_auto = v == "auto";
    } else if (arg == "--password") {
      if (!value(&v)) return false;
      if (v.empty()) return Fail("the password is empty");
      request->options.password = v;
    } else if (arg == "--marker") {
      if (!value(&v)) return false;
      if (v != "rar" && v != "alt") return Fail("--marker takes rar or alt, not '" + v + "'");
      request->options.alternative_marker = v == "alt";
    } else if (arg.rfind("--", 0) == 0) {
      return Fail("unknown option " + arg);
    } else if (request->archive.empty()) {
      request->archive = arg;
    } else {
      size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
        return Fail("expected NAME=PATH, got '" + arg + "'");
      }
      request->files.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
    }
  }
  if (request->archive.empty()) return Fail("no archive given (see zyt --help)");
  if (request->files.empty()) return Fail("no files given: add NAME=PATH arguments");
  return true;
}

bool ReadEntries(const CreateRequest& request, std::vector<ArchiveEntry>* entries) {
  for (const auto& [name, path] : request.files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      return Fail("cannot read '" + path + "': not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open '" + path + "'");
    ArchiveEntry entry{name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>())};
    if (in.bad()) return Fail("error reading '" + path + "'");
    std::string problem = rar_writer::CheckEntry(entry);
    if (!problem.empty()) return Fail(problem + " (" + path + ")");
    entries->push_back(std::move(entry));
  }
  return true;
}

// Writes the bytes to a fresh temporary file beside the archive, then renames it.
bool WriteAtomically(const std::string& archive, const std::vector<uint8_t>& bytes) {
  std::string temporary;
  FILE* file = nullptr;
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    temporary = archive + ".tmp" + std::to_string(attempt);
    file = std::fopen(temporary.c_str(), "wbx");
  }
  if (file == nullptr) {
    return Fail("cannot create a temporary file beside '" + archive + "': " + std::strerror(errno));
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int saved_errno = errno;
  written = (std::fflush(file) == 0) && written;
  if (!written) saved_errno = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    saved_errno = errno;
  }
  if (!written) {
    std::remove(temporary.c_str());
    return Fail("cannot write '" + archive + "': " + std::strerror(saved_errno));
  }
  if (std::rename(temporary.c_str(), archive.c_str()) != 0) {
    saved_errno = errno;
    std::remove(temporary.c_str());
    return Fail("cannot rename the temporary file to '" + archive +
                "': " + std::strerror(saved_errno));
  }
  return true;
}

}  // namespace

int CreateCommand(int argc, char** argv) {
  CreateRequest request;
  if (!ParseArguments(argc, argv, &request)) return 2;
  std::vector<ArchiveEntry> entries;
  if (!ReadEntries(request, &entries)) return 1;
  std::vector<uint8_t> bytes = rar_writer::BuildArchive(entries, request.options);
  if (!WriteAtomically(request.archive, bytes)) return 1;
  return 0;
}
