#pragma once
// Where the batch tells what happens as it happens, from all its conversion threads at once:
// the command line's console (Console.h).
#include <cstddef>
#include <cstdint>
#include <string>

class BatchReport {
 public:
  virtual ~BatchReport() = default;

  // An output was written, to the name given.
  virtual void written(const std::string& output) = 0;
  // A failure or a warning, one line.
  virtual void error(const std::string& line) = 0;
  // Whether the files' progress is shown: the reader is asked for none otherwise.
  virtual bool showsProgress() const = 0;
  // File `job` is `fraction` done.
  virtual void progress(size_t job, double fraction, const std::string& name) = 0;
  // File `job` is finished, whatever the result.
  virtual void finished(size_t job) = 0;
  // File `job` was given up unfinished (a stop was asked): it counts neither its share done
  // so far nor as done.
  virtual void abandoned(size_t job) = 0;
  // Every thread is done.
  virtual void ended() = 0;

  // For a manifest of the run; nothing by default. The SHA-256 of job's input, once read.
  virtual void identified(size_t /*job*/, const std::string& /*digest*/) {}
  // The sectors of a disc image that job's picture took: each checked, so many mended from
  // their parity, so many lost.
  virtual void sectorsRead(size_t /*job*/, uint32_t /*checked*/, uint32_t /*mended*/, uint32_t /*lost*/) {}
};
