#pragma once
// Shared by the tests that run pcd2bmp.exe: a fresh working folder, the samples copied
// into it, and checks of what the program leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundledSamples.h"
#include "CoreRows.h"
#include "OpenFailure.h"
#include "ProgramRun.h"
#include "TempFolder.h"

class HostTest : public ::testing::Test {
 protected:
  // Copies samples/NAME into the working folder as `as` (NAME when empty); returns its path.
  std::string copySample(const std::string& name, const std::string& as = "");

  // Expects path to be a BMP holding exactly the core decoder's rows of the image pac.
  void expectCoreBmp(const std::string& bmpPath, const std::string& pacPath,
                     pcd::Level level = pcd::Level::SixteenBase);

  ProgramRun run(const std::vector<std::string>& args, const char* resolution = nullptr) {
    return runHost(args, work.path(), resolution);
  }

  TempFolder work;
};

std::vector<std::string> sampleNames();
