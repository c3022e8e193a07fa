// Placeholder: this command lands with its subsystem.
#include <cstdio>

#include "tools/commands.h"

int MusicCommand(int, char**) {
  std::fprintf(stderr, "zyt: this command is not available yet\n");
  return 2;
}
