// pcd2bmp.exe with sixteen threads: a batch of writer-made image pacs mixed with files the
// module refuses, converted with -j 16 and with -j 1. Every output is byte for byte the
// single-threaded one, and each refused file is named with the module's own text and the
// library's reason for that file.
#include <gtest/gtest.h>
#include <windows.h>

#include "FileBytes.h"
#include "OpenFailure.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "pcd/Scene.h"

namespace {

constexpr int kCopies = 6;

std::vector<uint8_t> scenePac(const char* scene, uint8_t rotation) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pcd::writer::writeScenePac(scene, rotation, bytes, error)) << error;
  return bytes;
}

}  // namespace

TEST(HostThreads, SixteenThreadsWriteWhatOneThreadWrites) {
  TempFolder work;
  std::vector<std::string> inputs;
  std::vector<std::pair<std::string, std::string>> refused;  // name, reason
  for (uint8_t rotation = 0; rotation < 4; ++rotation) {
    for (const char* scene : {"gradient", "marker"}) {
      const std::vector<uint8_t> pac = scenePac(scene, rotation);
      for (int copy = 0; copy < kCopies; ++copy) {
        inputs.push_back(std::string(scene) + " " + std::to_string(rotation) + "-" + std::to_string(copy) + ".pcd");
        writeBytes(work / inputs.back(), pac);
      }
      // Between the good ones, a file the module cannot open: missing, cut short or no pac,
      // each failure to be reported with its own reason, whichever thread meets it.
      const std::string name = "refused " + std::to_string(refused.size()) + ".pcd";
      if (refused.size() % 3 == 0) {
        writeBytes(work / name, {pac.begin(), pac.end() - 2048});
        refused.emplace_back(name, tooShortReason(pac.size() - 2048));
      } else if (refused.size() % 3 == 1) {
        writeBytes(work / name, std::vector<uint8_t>(4096, 'x'));
        refused.emplace_back(name, "not an image pac");
      } else {
        refused.emplace_back(name, missingFileReason());
      }
      inputs.push_back(name);
    }
  }
  const size_t converted = inputs.size() - refused.size();

  std::vector<std::vector<std::string>> outputs;
  for (const char* threads : {"1", "16"}) {
    SCOPED_TRACE(std::string("-j ") + threads);
    const std::string folder = std::string("out-") + threads;
    CreateDirectoryA((work / folder).c_str(), nullptr);
    std::vector<std::string> args = {"-q", "-j", threads, "-o", folder};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const ProgramRun result = runHost(args, work.path());
    EXPECT_EQ(result.exitCode, 1u) << result.err;
    for (const auto& [name, reason] : refused)
      EXPECT_NE(result.err.find(openFailure(name, reason) + "\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(std::to_string(converted) + " converted, " + std::to_string(refused.size()) +
                              " failed\n"),
              std::string::npos)
        << result.err;
    outputs.push_back(folderEntries(work / folder));
    EXPECT_EQ(outputs.back().size(), converted);
  }
  ASSERT_EQ(outputs[1], outputs[0]);
  for (const std::string& name : outputs[0]) {
    const std::vector<uint8_t> single = readBytes(work / ("out-1\\" + name));
    EXPECT_FALSE(single.empty()) << name;
    EXPECT_TRUE(readBytes(work / ("out-16\\" + name)) == single) << name << " differs with -j 16";
  }
}
