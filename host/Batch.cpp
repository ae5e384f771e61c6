/*
 * Worker threads draw job numbers from one shared counter, so each job is converted once, by
 * whichever thread is free. A failed job is only reported and counted. The threads are joined
 * before the counts are read.
 */
#include "Batch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "WicWriter.h"

BatchResult runBatch(const Module& module, const std::vector<Job>& jobs,
                     const ConversionSettings& settings, unsigned threads, Console& console) {
  std::atomic<size_t> next{0};
  std::atomic<size_t> failed{0};
  auto work = [&] {
    // The imaging component, once for all of this thread's PNG and TIFF files.
    ImagingThread imaging;
    for (size_t slot = next++; slot < jobs.size(); slot = next++) {
      const Job& job = jobs[slot];
      const std::string error = convertFile(module, job, settings, console, slot);
      if (error.empty()) {
        console.out(job.input + " -> " + job.output);
      } else {
        ++failed;
        console.error("pcd2bmp: " + job.input + ": " + error);
      }
    }
  };
  std::vector<std::thread> workers;
  // With 8 threads and 3 jobs, 3 workers start; 0 threads counts as 1.
  const size_t count = std::min<size_t>(std::max(threads, 1u), jobs.size());
  for (size_t i = 0; i < count; ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  console.endBar();
  return BatchResult{jobs.size() - failed, failed};
}
