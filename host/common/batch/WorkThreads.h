#pragma once
// The converter's threads: the batch's and --info's checks of a disc image's files.
#include <cstddef>
#include <functional>

// Runs work on min(threads, items) threads at once (none without items; threads 0 counts as
// 1) and returns when all are done. A single one runs on the calling thread, where a system
// without threads (the browser's workers) converts and checks.
void runOnThreads(size_t threads, size_t items, const std::function<void()>& work);
