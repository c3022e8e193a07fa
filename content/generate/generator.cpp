/*
 * Encodes canvases as named TGA entries and spreads jobs over threads that claim work through one
 * atomic counter; each job writes to its own result slot, so no lock is needed.
 */
#include "content/generate/generator.h"

#include <algorithm>
#include <atomic>
#include <thread>

Output MakeTga(Archive archive, const std::string& name, const Canvas& canvas, Keying keying,
               TgaFormat format) {
  return Output{archive, name, EncodeTga(Quantize(canvas, keying), format)};
}

std::vector<Output> RunJobs(std::vector<Job> jobs, const Context& ctx, int threads) {
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not jobs, so results keep their list positions: costs 1, 3, 2 give the order 1,
  // 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });
  std::vector<std::vector<Output>> results(jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k; (k = next++) < order.size();) results[order[k]] = jobs[order[k]].run(ctx);
  };
  std::vector<std::thread> pool;
  // The calling thread works too, so only threads - 1 are started.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  std::vector<Output> outputs;
  for (auto& r : results) {
    for (auto& o : r) outputs.push_back(std::move(o));
  }
  return outputs;
}
