// zyt: the command-line companion of the viewer. Lists, extracts, tests and creates RAR 2.0
// archives, decodes TGA images and plays modules through the viewer's own code.
#include <cstdio>
#include <cstring>

#include "tools/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;
};

constexpr Command Commands[] = {
    {"list", ListCommand, "list ARCHIVE"},
    {"extract", ExtractCommand, "extract ARCHIVE ENTRY [-o FILE] [-p PASSWORD]"},
    {"test", TestCommand, "test ARCHIVE [-p PASSWORD]"},
    {"create", CreateCommand,
     "create ARCHIVE [--solid] [--method store|fast|normal|best] [--audio auto|off]\n"
     "              [--password P] [--marker rar|alt] [--progress] NAME=PATH..."},
    {"tga", TgaCommand, "tga SOURCE [--alpha N] [--key R,G,B] -o OUT"},
    {"music", MusicCommand, "music FILE... [--seconds N] [--wav OUT.wav]"},
};

void PrintHelp(FILE* out) {
  std::fprintf(out, "usage: zyt COMMAND [ARGS]\n\ncommands:\n");
  for (const Command& command : Commands) std::fprintf(out, "  zyt %s\n", command.usage);
  std::fprintf(out, "\n  zyt --version\n  zyt --help\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
    PrintHelp(stdout);
    return 0;
  }
  if (std::strcmp(name, "--version") == 0) {
    std::printf("zyt %s\n", ZYT_VERSION);
    return 0;
  }
  for (const Command& command : Commands) {
    if (std::strcmp(name, command.name) == 0) return command.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "zyt: unknown command '%s' (see zyt --help)\n", name);
  return 2;
}
