// zyt: the command-line companion of the viewer. Lists, tests, extracts and creates RAR 2.0
// archives, decodes TGA images and plays modules through the viewer's own code. The same
// main serves zyt-media, where MusicCommand plays; in zyt it starts zyt-media.
#include "tools/cli.h"
#include "tools/commands.h"

int main(int argc, char** argv) {
  const std::vector<CommandEntry> commands = {
      {"list", ListCommand},     {"extract", ExtractCommand}, {"test", TestCommand},
      {"create", CreateCommand}, {"tga", TgaCommand},         {"music", MusicCommand},
      {"pack", PackCommand},     {"check", CheckCommand},     {"site", SiteCommand},
  };
  return RunTool(commands, argc, argv);
}
