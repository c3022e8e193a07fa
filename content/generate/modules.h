// The demo pack's seven modules: which Debian file each is, and what the pages and comments
// say about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Module {
  std::string source;   // the installed file packed under that name
  const char* package;  // the Debian package that installs it
  const char* title;    // the title stored in the module
  const char* author;   // who made it, as the module and the package credit it
  const char* credit;   // the same in a few words, for its comment image
  const char* format;   // the module's own format (the ".mo3" names hold other formats)
  const char* licence;
  const char* length;  // playing time, minutes:seconds
};

// In playlist order.
const std::vector<Module>& Modules();
// The source file of module i: "NN FILE", FILE the installed file's name.
std::string ModuleFile(size_t i);
// The installed file's bytes; false (with a message naming the package) when it is missing.
bool ReadModule(const Module& module, std::vector<uint8_t>* bytes);
