// The commands of the `zyt` tool. Each takes the arguments after its own name and returns
// the process exit code; errors go to stderr.
#pragma once

int ListCommand(int argc, char** argv);
int ExtractCommand(int argc, char** argv);
int TestCommand(int argc, char** argv);
int CreateCommand(int argc, char** argv);
int TgaCommand(int argc, char** argv);
int MusicCommand(int argc, char** argv);
int CheckCommand(int argc, char** argv);
int PackCommand(int argc, char** argv);
