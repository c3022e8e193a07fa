// Placeholder: this command lands with its subsystem.
#include <cstdio>

#include "tools/commands.h"

int ListCommand(int, char**) {
  std::fprintf(stderr, "zyt: this command is not available yet\n");
  return 2;
}

int ExtractCommand(int, char**) {
  std::fprintf(stderr, "zyt: this command is not available yet\n");
  return 2;
}

int TestCommand(int, char**) {
  std::fprintf(stderr, "zyt: this command is not available yet\n");
  return 2;
}
