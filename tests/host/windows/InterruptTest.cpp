// Ctrl-C in the middle of a batch, raised as the system raises it: the files in flight are
// discarded, no temporary file is left, the finished outputs are whole, the summary says so
// and the status is 130, for BMP and PNG outputs; the batch resumes with -n.
#include <algorithm>
#include <chrono>
#include <thread>

#include "ControlEvent.h"
#include "FileBytes.h"
#include "HostTest.h"
#include "Product.h"

namespace {

using Names = std::vector<std::string>;

constexpr size_t kFiles = 400;

Names lines(const std::string& text) {
  Names result;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    result.push_back(text.substr(at, end - at));
  return result;
}

class Interrupt : public HostTest {
 protected:
  // kFiles inputs, hard links of one sample, so that every output is the same picture; at
  // Base, which stops as well as 16Base does and keeps the batch's outputs small.
  void SetUp() override {
    const std::string first = copySample("landscape.pcd", "0000.pcd");
    for (size_t i = 1; i < kFiles; ++i) {
      inputs.push_back(std::to_string(10000 + i).substr(1) + ".pcd");
      ASSERT_TRUE(CreateHardLinkA((work / inputs.back()).c_str(), first.c_str(), nullptr));
    }
    inputs.insert(inputs.begin(), "0000.pcd");
    ASSERT_EQ(runHost({"--resolution", "base", "0000.pcd", "reference.bmp"}, work.path()).exitCode, 0u);
    reference = readBytes(work / "reference.bmp");
    expectCoreBmp(work / "reference.bmp", first, pcd::Level::Base);
  }

  // Starts the batch into out (format: -f's value) and returns once its first output is
  // listed.
  std::unique_ptr<StartedProgram> startBatch(const char* threads, const char* format = "bmp") {
    Names args = {"--resolution", "base", "-j", threads, "--strip", "1", "-f", format, "-o", "out"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    auto program = std::make_unique<StartedProgram>(programPath(), args, work.path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (program->outSoFar().find('\n') == std::string::npos &&
           WaitForSingleObject(program->process(), 0) == WAIT_TIMEOUT &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return program;
  }

  // Every file in out is a whole output, the same as whole: no temporary file, no partial
  // picture. Returns their names.
  Names expectOnlyWholeOutputs(const char* extension, const std::vector<uint8_t>& whole) {
    const Names written = folderEntries(work / "out");
    for (const std::string& name : written) {
      EXPECT_EQ(name.substr(name.size() - 4), extension) << name;
      EXPECT_TRUE(readBytes(work / ("out\\" + name)) == whole) << name << " is not whole";
    }
    return written;
  }
  Names expectOnlyWholeOutputs() { return expectOnlyWholeOutputs(".bmp", reference); }

  // A batch in format, stopped by Ctrl-C once its first output is listed: status 130, the
  // summary, and in out exactly the outputs listed, each whole. Returns how many.
  size_t interruptBatch(const char* format, const char* extension,
                        const std::vector<uint8_t>& whole) {
    const auto program = startBatch("2", format);
    EXPECT_TRUE(raiseControlEvent(program->process(), CTRL_C_EVENT));
    const ProgramRun result = hostRun(program->finish());
    EXPECT_EQ(result.exitCode, 130u) << result.err;
    Names listed;
    for (const std::string& line : lines(result.out)) listed.push_back(line.substr(line.rfind('/') + 1));
    std::sort(listed.begin(), listed.end());
    EXPECT_GT(listed.size(), 0u);
    EXPECT_LT(listed.size(), kFiles) << "the batch ended before the interrupt";
    EXPECT_EQ(result.err, std::to_string(listed.size()) + " converted, 0 failed, interrupted\n");
    EXPECT_FALSE(result.elapsed.empty());
    EXPECT_EQ(expectOnlyWholeOutputs(extension, whole), listed) << "exactly the outputs listed";
    return listed.size();
  }

  Names inputs;
  std::vector<uint8_t> reference;
};

TEST_F(Interrupt, CtrlCStopsTheBatchCleanly) {
  const size_t converted = interruptBatch("bmp", ".bmp", reference);

  // Resumed with -n, the batch converts the rest.
  Names args = {"--resolution", "base", "-q", "-n", "-j", "4", "-o", "out"};
  args.insert(args.end(), inputs.begin(), inputs.end());
  const ProgramRun resumed = run(args);
  EXPECT_EQ(resumed.exitCode, 0u) << resumed.err;
  EXPECT_EQ(resumed.err, std::to_string(kFiles - converted) + " converted, " +
                             std::to_string(converted) + " skipped, 0 failed\n");
  EXPECT_EQ(expectOnlyWholeOutputs().size(), kFiles);
}

// A PNG is encoded in memory and written whole at the end: the stop comes between two reads
// all the same, and the encoder's file goes with its temporary file.
TEST_F(Interrupt, CtrlCStopsAPngBatchToo) {
  ASSERT_EQ(runHost({"--resolution", "base", "-f", "png", "0000.pcd", "reference.png"}, work.path()).exitCode, 0u);
  interruptBatch("png", ".png", readBytes(work / "reference.png"));
}

TEST_F(Interrupt, CtrlBreakTooAndTheProgressBarIsErased) {
  Names args = {"--resolution", "base", "--progress", "-o", "out"};
  args.insert(args.end(), inputs.begin(), inputs.end());
  StartedProgram program(programPath(), args, work.path());
  while (program.outSoFar().empty() && WaitForSingleObject(program.process(), 0) == WAIT_TIMEOUT)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(raiseControlEvent(program.process(), CTRL_BREAK_EVENT));
  const ProgramRun result = hostRun(program.finish());
  EXPECT_EQ(result.exitCode, 130u);
  // The bar's last drawing is blanked before the summary starts its line.
  const size_t summary = result.err.rfind(" converted, 0 failed, interrupted\n");
  ASSERT_NE(summary, std::string::npos) << result.err;
  const size_t lineStart = result.err.rfind('\r', summary);
  ASSERT_NE(lineStart, std::string::npos);
  EXPECT_EQ(result.err.find_first_not_of("0123456789", lineStart + 1), summary) << result.err;
  const size_t blanks = result.err.rfind('\r', lineStart - 1);
  EXPECT_EQ(result.err.find_first_not_of(' ', blanks + 1), lineStart) << "erased by blanks";
  expectOnlyWholeOutputs();
}

// The second Ctrl-C ends the program at once; its temporary files go all the same.
TEST_F(Interrupt, SecondCtrlCEndsAtOnce) {
  const auto program = startBatch("4");
  ASSERT_TRUE(raiseControlEvent(program->process(), CTRL_C_EVENT));
  raiseControlEvent(program->process(), CTRL_C_EVENT);  // fails when the first was enough
  const ProgramRun result = program->finish();
  EXPECT_EQ(result.exitCode, 130u) << result.err;
  const Names written = expectOnlyWholeOutputs();
  EXPECT_LT(written.size(), kFiles);
  for (const std::string& line : lines(result.out))
    EXPECT_TRUE(std::binary_search(written.begin(), written.end(), line.substr(line.rfind('/') + 1)))
        << line << " listed but not there";
}

// Ended without any chance to clean up (a Unix SIGKILL or SIGTERM through Wine,
// TerminateProcess): the temporary files, marked for deletion, go with the process. Only a
// file created in the moment before its mark may stay, and then empty.
TEST_F(Interrupt, HardEndLeavesNoPartialFile) {
  const auto program = startBatch("4");
  ASSERT_TRUE(TerminateProcess(program->process(), 9));
  EXPECT_EQ(program->finish().exitCode, 9u);
  size_t whole = 0;
  for (const std::string& name : folderEntries(work / "out")) {
    const std::vector<uint8_t> bytes = readBytes(work / ("out\\" + name));
    if (name.substr(name.size() - 4) == ".bmp") {
      EXPECT_TRUE(bytes == reference) << name << " is not whole";
      ++whole;
    } else {
      EXPECT_TRUE(name.rfind("pcd", 0) == 0 && bytes.empty()) << name << ": " << bytes.size();
    }
  }
  EXPECT_LT(whole, kFiles);
}

}  // namespace
