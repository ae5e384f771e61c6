// Several files on several threads: the same bytes as one at a time, and each failure
// reported with the module's text, read on the thread that failed.
#include "FileBytes.h"
#include "HostTest.h"

namespace {

// Runs the program over a batch with a given thread count and keeps what it wrote to stderr for
// the test to examine.
class Parallel : public HostTest {
 protected:
  // Six inputs, two copies of each sample, in the working folder.
  std::vector<std::string> copyBatch() {
    std::vector<std::string> names;
    for (const char* copy : {"a ", "b "})
      for (const std::string& sample : sampleNames())
        names.push_back(copySample(sample, copy + sample));
    return names;
  }

  // Creates the folder, converts the inputs into it and returns the names found there.
  std::vector<std::string> convert(const char* threads, const char* folder,
                                   std::vector<std::string> inputs, DWORD expectedStatus) {
    CreateDirectoryA((work / folder).c_str(), nullptr);
    std::vector<std::string> args = {"-j", threads, "-o", folder};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const ProgramRun result = run(args);
    EXPECT_EQ(result.exitCode, expectedStatus) << "-j " << threads << ": " << result.err;
    lastErrors = result.err;
    return folderEntries(work / folder);
  }

  std::string lastErrors;
};

TEST_F(Parallel, SameBytesAsOneAtATime) {
  const std::vector<std::string> inputs = copyBatch();
  const std::vector<std::string> one = convert("1", "one", inputs, 0);
  const std::vector<std::string> four = convert("4", "four", inputs, 0);
  // Equal counts ensure that the loop below compares an output for every input.
  ASSERT_EQ(one.size(), inputs.size());
  ASSERT_EQ(four, one);
  for (const std::string& name : one) {
    const std::vector<uint8_t> serial = readBytes(work / ("one\\" + name));
    EXPECT_FALSE(serial.empty()) << name;
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing whole images.
    EXPECT_TRUE(readBytes(work / ("four\\" + name)) == serial) << name << " differs with -j 4";
  }
  // Equal bytes could still be equally wrong, so one parallel output is also held against the
  // decoder core.
  expectCoreBmp(work / "four\\b portrait-cw.bmp", work / "b portrait-cw.pcd");
}

TEST_F(Parallel, EachFailureWithItsOwnReason) {
  std::vector<std::string> inputs = copyBatch();
  const std::vector<std::string> missing = {"gone 1.pcd", "gone 2.pcd", "gone 3.pcd"};
  // Inserts at 0, 3 and 6, so each missing file is followed by two good ones and failures mix with
  // conversions across the threads.
  for (size_t i = 0; i < missing.size(); ++i)
    inputs.insert(inputs.begin() + static_cast<std::ptrdiff_t>(3 * i), missing[i]);
  const std::vector<std::string> written = convert("4", "out", inputs, 1);
  // inputs now holds nine names, three of them missing, which leaves six outputs.
  EXPECT_EQ(written.size(), inputs.size() - missing.size());
  // Each message is searched for on its own, as the order in which threads report is not fixed.
  for (const std::string& name : missing)
    EXPECT_NE(lastErrors.find(openFailure(name, missingFileReason()) + "\n"), std::string::npos)
        << lastErrors;
  EXPECT_NE(lastErrors.find("\n6 converted, 3 failed\n"), std::string::npos) << lastErrors;
}

}  // namespace
