// The tool's outputs, written through the careful path both programs share
// (files/careful_output.h): a temporary file beside the target, renamed onto it when complete.
// This layer adds the tool's words: every failure is one "zyt: " line on stderr.
#pragma once

#include <string>
#include <vector>

#include "files/careful_output.h"

class OutputFile : public CarefulOutput {
 public:
  // As CarefulOutput's, with a message naming the target and the system's reason.
  bool Open(const std::string& target);
  bool Commit();
};

// True (after a message) when the output path names the same file as one of the inputs,
// by device and inode, so that writing it would destroy an input. An output that does not
// exist yet is no input.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs);

// Reads a whole file (or "-", standard input) into bytes. False, with a message naming the
// file and the system's reason, when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes);
