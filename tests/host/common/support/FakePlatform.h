#pragma once
// The four fakes as one platform, for tests of the converter's batch, jobs, conversion, disc
// folders and program in memory.
#include "FakeEncoders.h"
#include "FakeProcess.h"
#include "FakeReader.h"
#include "MemoryFiles.h"
#include "Platform.h"

struct FakePlatform {
  explicit FakePlatform(MemoryFiles::Rules rules = MemoryFiles::Rules::Posix) : files(rules) {}

  Platform platform() { return Platform{files, reader, encoders, process}; }

  MemoryFiles files;
  FakeReader reader{files};
  FakeEncoders encoders;
  FakeProcess process;
};
