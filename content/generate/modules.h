// The pack's seven modules: which Debian file each entry of the manifest's module table
// holds, and what the pages and comments say about it.
#pragma once

#include <string>
#include <vector>

struct Module {
  const char* entry;    // entry name in the pack archive (the manifest's row)
  const char* comment;  // its comment image in the interface archive (the manifest's row)
  std::string source;   // the installed file packed under that name
  const char* package;  // the Debian package that installs it
  const char* title;    // the title stored in the module
  const char* author;   // who made it, as the module and the package credit it
  const char* credit;   // the same in a few words, for its comment image
  const char* format;   // the module's own format (the ".mo3" names hold other formats)
  const char* licence;
  const char* length;  // playing time, minutes:seconds
};

// In playlist order, aligned with the manifest's `ModulePaths`.
const std::vector<Module>& Modules();
