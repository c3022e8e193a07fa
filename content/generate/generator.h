// The pieces every part of the pack generator shares: what it knows while it runs (the
// context), what a drawing job produces (outputs: named entries of one of the two archives)
// and how a painted canvas becomes a stored TGA entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/generate/canvas.h"
#include "content/generate/pack_info.h"
#include "content/generate/quantize.h"
#include "content/generate/tga_writer.h"
#include "content/generate/unifont.h"

enum class Archive { Interface, Pack };  // "iface.dat", "varoroz1.rar"

struct Output {
  Archive archive;
  std::string name;  // entry name, folders separated by backslashes
  std::vector<uint8_t> bytes;
};

// Read-only during the run; jobs on several threads share it.
struct Context {
  Unifont font;
  PackInfo pack;                   // the titles, the texts and what the comments say
  std::vector<Canvas> thumbnails;  // one per picture, filled before the other jobs run
};

struct Job {
  std::string what;  // for messages
  float cost = 1;    // rough relative run time, to start the longest first
  std::function<std::vector<Output>(const Context&)> run;
};

// Quantizes and encodes a canvas as a TGA entry.
Output MakeTga(Archive archive, const std::string& name, const Canvas& canvas, Keying keying,
               TgaFormat format = {});

// Runs the jobs on `threads` threads, the costliest first; the outputs come back in the
// order of the job list whatever the order in which the jobs finished.
std::vector<Output> RunJobs(std::vector<Job> jobs, const Context& ctx, int threads);
