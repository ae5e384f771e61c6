// Sixteen threads converting their own images through the module at once, each making its
// own failures at chosen points: every output equals a single-threaded run's, and each
// thread's PXDLerror_string is its own last failure, whatever the others did meanwhile.
// And sixteen threads with two 16Base images open each, all 32 at once, read in strips:
// each image's rows are those one thread reads alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Chain.h"
#include "LibraryFixture.h"

namespace {

constexpr int kThreads = 16;
constexpr int kImagesPerThread = 50;
constexpr int kFiles = 8;

// Holds every thread until all have arrived.
class Latch {
 public:
  explicit Latch(int count) : count_(count) {}
  void arriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (--count_ == 0) arrived_.notify_all();
    arrived_.wait(lock, [&] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int count_;
};

struct ThreadLog {
  int converted = 0;
  int differing = 0;         // conversions unlike the single-threaded run's
  int failuresMade = 0;
  int unexpectedResults = 0;  // a failure that did not fail as it should
  int foreignTexts = 0;       // error texts that were not this thread's last failure
  int progressCalls = 0;
  int wrongProgress = 0;      // progress reaching this thread with another's values
  std::string lastFailure;
  std::string finalText;
};

// FNV-1a over the rows as they are read, top row first.
class RowDigest {
 public:
  void add(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001B3u;
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325u;
};

int32_t __stdcall countProgress(uint32_t valueA, int32_t percent, uint32_t valueB) {
  auto* log = reinterpret_cast<ThreadLog*>(valueA);
  ++log->progressCalls;
  if (valueB != ~valueA || percent < 0 || percent > 100) ++log->wrongProgress;
  return 1;
}

// Progress for countProgress to tell apart from any other thread's.
ProgressRecord progressInto(ThreadLog& log) {
  ProgressRecord progress{};
  progress.callback = countProgress;
  progress.callbackValueA = reinterpret_cast<uintptr_t>(&log);
  progress.callbackValueB = ~progress.callbackValueA;
  return progress;
}

constexpr int kCodedRounds = 2;
const char* const kReferencePacs[] = {"landscape-16base.pcd", "portrait-16base.pcd"};
constexpr size_t kPacs = sizeof kReferencePacs / sizeof kReferencePacs[0];

struct Digests {
  uint64_t rows[kPacs] = {};
  int failures = 0;  // operations that did not succeed
};

}  // namespace

class ThreadsTest : public ChainTest {
 protected:
  // One of three failures, chosen by kind; returns the text it must leave.
  std::string fail(int kind, const std::string& path, ThreadLog& log) {
    ++log.failuresMade;
    HGLOBAL handle = nullptr;
    switch (kind) {
      case 0:
        if (pcd.init_image("no-such-file.pcd", &handle, 0, 0, 0, 0) != 0) ++log.unexpectedResults;
        return "Cannot open file.";
      case 1: {
        std::vector<uint8_t> row(2304);
        if (pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0) != 1 || pcd.set_row(handle, 768) != 1 ||
            pcd.read_rows(handle, row.data(), 1, 2304, 0, nullptr) != 0)
          ++log.unexpectedResults;
        pcd.close_image(handle);
        return "Error reading from file.";
      }
      default:
        if (pcd.img_name(nullptr, 0) != 8) ++log.unexpectedResults;
        return "Invalid image handle.";
    }
  }

  void run(int t, const std::vector<std::string>& paths, const std::vector<Conversion>& reference, Latch& started,
           Latch& finished, ThreadLog& log) {
    started.arriveAndWait();
    ProgressRecord progress = progressInto(log);
    for (int i = 0; i < kImagesPerThread; ++i) {
      const int file = (t * 5 + i * 3) % kFiles;
      const int32_t strip = 1 + (t + i * 7) % 64;
      if (!(convert(paths[file].c_str(), strip, i % 2 ? &progress : nullptr) == reference[file])) ++log.differing;
      ++log.converted;
      // A success leaves the last failure's text in place.
      if (!log.lastFailure.empty() && errorText() != log.lastFailure) ++log.foreignTexts;
      if ((i + t) % 4 == 0) {
        log.lastFailure = fail((t + i / 4) % 3, paths[file], log);
        if (errorText() != log.lastFailure) ++log.foreignTexts;
      }
    }
    finished.arriveAndWait();
    log.finalText = errorText();
  }

  // Opens every reference pac, waits at allOpen (if given) until every thread has, then
  // reads them all a strip at a time, one strip of each in turn, and closes them.
  Digests readAtOnce(int32_t stripRows, Latch* allOpen, ThreadLog& log) const {
    Digests digests;
    HGLOBAL handles[kPacs] = {};
    int32_t heights[kPacs] = {}, strides[kPacs] = {};
    for (size_t f = 0; f < kPacs; ++f) {
      ImageInfo info{};
      if (pcd.init_image(referencePac(kReferencePacs[f]).c_str(), &handles[f], 0, 0, 0, 0) != 1 ||
          pcd.buildDIBhead(handles[f], &info) != 1) {
        ++digests.failures;
        continue;
      }
      heights[f] = info.height;
      strides[f] = dibStride(info.width);
      freeHeader(info);
    }
    if (allOpen) allOpen->arriveAndWait();
    ProgressRecord progress = progressInto(log);
    RowDigest rows[kPacs];
    std::vector<uint8_t> strip;
    for (int32_t top = 0; top < *std::max_element(heights, heights + kPacs); top += stripRows) {
      for (size_t f = 0; f < kPacs; ++f) {
        if (top >= heights[f]) continue;
        const int32_t count = std::min(stripRows, heights[f] - top);
        strip.assign(size_t(count) * strides[f], 0);
        if (pcd.set_row(handles[f], top) != 1 ||
            pcd.read_rows(handles[f], strip.data(), count, strides[f], 0, f == 0 ? &progress : nullptr) != 1)
          ++digests.failures;
        rows[f].add(strip.data(), strip.size());
      }
    }
    for (size_t f = 0; f < kPacs; ++f) {
      if (handles[f] && pcd.close_image(handles[f]) != 1) ++digests.failures;
      digests.rows[f] = rows[f].value();
    }
    return digests;
  }
};

TEST_F(ThreadsTest, SixteenThreadsConvertFiftyImagesEachAndKeepTheirOwnErrors) {
  std::vector<std::string> paths;
  std::vector<Conversion> reference;
  for (int f = 0; f < kFiles; ++f) {
    const uint8_t rotation = f % 4;
    const bool portrait = rotation % 2;
    pcd::writer::RgbImage picture = markerPicture(portrait ? 512 : 768, portrait ? 768 : 512);
    picture.at(f, f)[0] ^= 0xFF;  // every file differs from the others
    paths.push_back(writePac("thread-" + std::to_string(f) + ".pcd", picture, rotation));
    reference.push_back(convert(paths.back().c_str(), 512));
    ASSERT_EQ(reference.back().result, 1);
  }

  Latch started(kThreads), finished(kThreads);
  std::vector<ThreadLog> logs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { run(t, paths, reference, started, finished, logs[t]); });
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    const ThreadLog& log = logs[t];
    EXPECT_EQ(log.converted, kImagesPerThread);
    EXPECT_EQ(log.differing, 0);
    EXPECT_GE(log.failuresMade, 12);
    EXPECT_EQ(log.unexpectedResults, 0);
    EXPECT_EQ(log.foreignTexts, 0);
    EXPECT_GT(log.progressCalls, 0);
    EXPECT_EQ(log.wrongProgress, 0);
    EXPECT_EQ(log.finalText, log.lastFailure) << "after every thread made its last failure";
  }
}

TEST_F(ThreadsTest, SixteenThreadsWithTwo16BaseImagesOpenEach) {
  presentLevel(pcd::Level::SixteenBase);
  ThreadLog alone;
  const Digests reference = readAtOnce(64, nullptr, alone);
  ASSERT_EQ(reference.failures, 0);
  for (size_t f = 0; f < kPacs; ++f) {
    const std::vector<uint8_t> pac = readBytes(referencePac(kReferencePacs[f]));
    const Conversion core = coreConversion(pac.data(), pac.size(), pcd::Level::SixteenBase, 2048);
    ASSERT_EQ(core.width * core.height, 3072 * 2048) << kReferencePacs[f] << " presents 16Base";
    RowDigest rows;
    rows.add(core.rows.data(), core.rows.size());
    EXPECT_EQ(reference.rows[f], rows.value()) << kReferencePacs[f] << " as the decoder core reads it";
  }

  std::vector<ThreadLog> logs(kThreads);
  std::vector<Digests> results(kThreads * kCodedRounds);
  for (int round = 0; round < kCodedRounds; ++round) {
    Latch allOpen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        results[round * kThreads + t] = readAtOnce(1 + (t * 37 + round * 11) % 97, &allOpen, logs[t]);
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(openImages(), 0u);
  }
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("thread " + std::to_string(i % kThreads) + ", round " + std::to_string(i / kThreads));
    EXPECT_EQ(results[i].failures, 0);
    for (size_t f = 0; f < kPacs; ++f) EXPECT_EQ(results[i].rows[f], reference.rows[f]) << kReferencePacs[f];
  }
  for (const ThreadLog& log : logs) {
    EXPECT_GT(log.progressCalls, 0);
    EXPECT_EQ(log.wrongProgress, 0);
  }
}
