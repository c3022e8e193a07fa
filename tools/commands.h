// The commands of the `zyt` tool. Each takes its parsed command line and returns the process
// exit status: 0 success, 1 failure, 2 a wrong command line; errors go to stderr.
#pragma once

#include "tools/cli.h"

int ListCommand(const CommandLine& args);
int ExtractCommand(const CommandLine& args);
int TestCommand(const CommandLine& args);
int CreateCommand(const CommandLine& args);
int TgaCommand(const CommandLine& args);
int MusicCommand(const CommandLine& args);
int PackCommand(const CommandLine& args);
int CheckCommand(const CommandLine& args);
int SiteCommand(const CommandLine& args);
