// Where tests find their fixtures and the built tools.
#pragma once

#include <string>
#include <vector>

// Path of a file below tests/fixtures, e.g. FixturePath("rar/Rar2.rar").
std::string FixturePath(const std::string& relative);
// Path of the built `zyt` tool.
std::string ToolPath();
// A fresh empty directory for one test, in the current directory. The process removes the
// directories it made when it ends with every test passed, and keeps them for a look after a
// failure.
std::string MakeTempDir(const std::string& tag);
// Reads a whole file; an empty vector when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string& path);
// Writes a whole file; false on failure.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// Runs a shell command, returns its exit status (-1 when it could not run) and its stdout.
int RunCommand(const std::string& command, std::string* output = nullptr);
// True when an executable of that name is on PATH.
bool HaveProgram(const std::string& name);
// The words for `env`, each after a space, that preload `probe`, a shared module of the tests,
// into the program it runs: LD_PRELOAD, and in the sanitizer build leave for the probe to come
// before the sanitizer's runtime (a probe only watches and passes calls on).
std::string PreloadSettings(const std::string& probe);
