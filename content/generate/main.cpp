// zytgen: draws the demo pack's images and packs them with its modules.
//
//   zytgen STAGING [--zyt PATH --out DIR] [--unifont FILE] [--threads N]
//
// Every entry is first written under STAGING, in "iface/" and "pack/" (entry folders become
// directories there), so the archives can be checked against the files they were made from.
// With --zyt, the tool then makes DIR/iface.dat and DIR/varoroz1.rar from them.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "content/generate/catalogue.h"
#include "content/generate/generator.h"
#include "content/generate/jobs.h"
#include "content/generate/packing.h"
#include "content/generate/staging.h"

namespace {

struct Options {
  std::string staging;
  std::string zyt;
  std::string out;
  std::string unifont = "/usr/share/unifont/unifont.hex";
  int threads = 2;
  std::string only;  // when set, run only the jobs whose description contains it
};

int Usage() {
  std::fprintf(stderr,
               "usage: zytgen STAGING [--zyt PATH --out DIR] [--unifont FILE] [--threads N]\n"
               "              [--only TEXT]\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string threads;
    if (arg == "--zyt") {
      if (!value(&options->zyt)) return false;
    } else if (arg == "--out") {
      if (!value(&options->out)) return false;
    } else if (arg == "--unifont") {
      if (!value(&options->unifont)) return false;
    } else if (arg == "--only") {
      if (!value(&options->only)) return false;
    } else if (arg == "--threads") {
      if (!value(&threads)) return false;
      options->threads = std::max(1, std::atoi(threads.c_str()));
    } else if (!arg.empty() && arg[0] != '-' && options->staging.empty()) {
      options->staging = arg;
    } else {
      return false;
    }
  }
  return !options->staging.empty() && options->zyt.empty() == options->out.empty();
}

// Runs the jobs on `threads` threads, the costliest first; the outputs come back in the
// order of the job list whatever the order in which the jobs finished.
std::vector<Output> RunJobs(std::vector<Job> jobs, const Context& ctx, int threads) {
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });
  std::vector<std::vector<Output>> results(jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k; (k = next++) < order.size();) results[order[k]] = jobs[order[k]].run(ctx);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  std::vector<Output> outputs;
  for (auto& r : results) {
    for (auto& o : r) outputs.push_back(std::move(o));
  }
  return outputs;
}

// Every entry of both archives was made, once, and nothing else.
bool CheckEntries(const std::vector<Output>& outputs) {
  bool ok = true;
  for (Archive archive : {Archive::Interface, Archive::Pack}) {
    std::vector<std::string> expected =
        archive == Archive::Interface ? InterfaceEntries() : PackEntries();
    std::vector<std::string> made;
    for (const Output& o : outputs) {
      if (o.archive == archive) made.push_back(o.name);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(made.begin(), made.end());
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), made.begin(), made.end(),
                        std::back_inserter(missing));
    std::set_difference(made.begin(), made.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    for (const std::string& name : missing)
      std::fprintf(stderr, "zytgen: %s was not made\n", name.c_str());
    for (const std::string& name : extra)
      std::fprintf(stderr, "zytgen: %s is not an entry\n", name.c_str());
    if (std::adjacent_find(made.begin(), made.end()) != made.end()) {
      std::fprintf(stderr, "zytgen: an entry was made twice\n");
      ok = false;
    }
    ok = ok && missing.empty() && extra.empty();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();

  Context ctx;
  ctx.textDir = std::string(ZYT_CONTENT_DIR) + "/text";
  if (!ctx.font.Load(options.unifont)) {
    std::fprintf(stderr, "zytgen: cannot read the glyphs in %s\n", options.unifont.c_str());
    return 1;
  }

  auto keep = [&](const Job& job) {
    return options.only.empty() || job.what.find(options.only) != std::string::npos;
  };
  // Pictures first: the other jobs may show their thumbnails.
  std::vector<Job> pictureJobs;
  for (auto& job : PictureJobs(&ctx.thumbnails)) {
    if (keep(job)) pictureJobs.push_back(std::move(job));
  }
  std::vector<Output> outputs = RunJobs(std::move(pictureJobs), ctx, options.threads);
  std::vector<Job> jobs;
  for (auto list : {InterfaceJobs, ControlJobs, FontJobs, CommentJobs, TextPageJobs, ModuleJobs}) {
    for (auto& job : list()) {
      if (keep(job)) jobs.push_back(std::move(job));
    }
  }
  for (auto& output : RunJobs(std::move(jobs), ctx, options.threads)) {
    outputs.push_back(std::move(output));
  }

  if (options.only.empty() && !CheckEntries(outputs)) return 1;
  if (!WriteStaging(options.staging, outputs)) return 1;
  if (options.zyt.empty()) return 0;
  return MakeArchives(options.zyt, options.staging, options.out) ? 0 : 1;
}
