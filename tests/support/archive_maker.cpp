/*
 * Writes each entry's bytes to a numbered file next to the archive, then packs them all with one
 * run of the command-line tool.
 */
#include "tests/support/archive_maker.h"

#include "tests/support/paths.h"

namespace {
// Single-quoted for the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote in the text closes the string, adds an escaped quote and opens it again: a'b becomes
  // 'a'\''b'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
}  // namespace

bool CreateArchive(const std::string& archivePath, const std::vector<ArchiveEntry>& entries,
                   const std::string& method) {
  std::string command =
      Quoted(ToolPath()) + " create " + Quoted(archivePath) + " --method " + Quoted(method);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string source = archivePath + ".entry" + std::to_string(i);
    if (!WriteFileBytes(source, entries[i].bytes)) return false;
    command += " " + Quoted(entries[i].name + "=" + source);
  }
  return RunCommand(command + " >/dev/null") == 0;
}
