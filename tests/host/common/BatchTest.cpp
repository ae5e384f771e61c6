// A batch over the fakes: each job's result reported as it comes, one failure never the
// others', existing outputs refused, skipped or replaced, and a stop that discards the files
// in flight.
#include <gtest/gtest.h>

#include "Batch.h"
#include "Console.h"
#include "FakePlatform.h"

namespace {

class Batches : public ::testing::Test {
 protected:
  Batches() {
    for (const char* name : {"a.pcd", "b.pcd", "c.pcd"}) fake.reader.add(name, FakePicture{});
    fake.files.addFolder("out");
  }

  BatchResult run(const std::vector<Job>& jobs, unsigned threads = 1) {
    Console console(fake.process.out(), fake.process.err(), false, false, jobs.size());
    return runBatch(fake.platform(), jobs, settings, threads, console, interrupts);
  }
  static Job job(const std::string& name, const std::string& error = "") {
    return {name + ".pcd", error.empty() ? "out/" + name + ".bmp" : "", OutputFormat::Bmp, error};
  }

  FakePlatform fake;
  ConversionSettings settings;
  Interrupts interrupts{[] {}};
};

TEST_F(Batches, OneFailedInputFailsAlone) {
  const BatchResult result =
      run({job("a"), job("emptydir", "a folder that holds no image pac"), job("missing"), job("b")});
  EXPECT_EQ(summarize(result), "2 converted, 2 failed");
  EXPECT_EQ(fake.process.outText().text(), "out/a.bmp\nout/b.bmp\n");
  EXPECT_EQ(fake.process.errText().text(),
            "pcd2bmp: emptydir.pcd: a folder that holds no image pac\n"
            "pcd2bmp: missing.pcd: Cannot open file. (no such file)\n");
  EXPECT_TRUE(fake.files.exists("out/a.bmp") && fake.files.exists("out/b.bmp"));
}

TEST_F(Batches, ExistingOutputsRefusedSkippedOrReplaced) {
  fake.files.addFile("out/a.bmp", {'k', 'e', 'e', 'p'});
  fake.files.addFile("out/b.bmp", {'k', 'e', 'e', 'p'});
  const std::vector<Job> jobs = {job("a"), job("b"), job("c")};
  const BatchResult refused = run(jobs);
  EXPECT_EQ(summarize(refused), "1 converted, 2 failed");
  EXPECT_EQ(existingOutputsLine(refused), "2 outputs exist already: -n skips them, --force replaces them");
  EXPECT_EQ(fake.process.errText().text(),
            "pcd2bmp: a.pcd: out/a.bmp exists already (--force replaces it, -n skips it)\n"
            "pcd2bmp: b.pcd: out/b.bmp exists already (--force replaces it, -n skips it)\n");
  EXPECT_EQ(fake.files.bytes("out/a.bmp"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

  settings.skipExisting = true;
  fake.files.remove("out/c.bmp");
  const BatchResult skipped = run(jobs);
  EXPECT_EQ(summarize(skipped), "1 converted, 2 skipped, 0 failed");
  EXPECT_EQ(existingOutputsLine(skipped), "");

  settings = ConversionSettings{};
  settings.replace = true;
  EXPECT_EQ(summarize(run(jobs, 3)), "3 converted, 0 failed");
  EXPECT_GT(fake.files.bytes("out/a.bmp").size(), 4u);
}

// Replacing an output the folder holds under another spelling would leave that spelling.
TEST_F(Batches, AnOutputSpelledOtherwiseFails) {
  FakePlatform windows(MemoryFiles::Rules::Windows);
  windows.reader.add("a.pcd", FakePicture{});
  windows.files.addFile("out/A.bmp", {1});
  Console console(windows.process.out(), windows.process.err(), false, false, 1);
  settings.replace = true;
  const BatchResult result = runBatch(windows.platform(), {job("a")}, settings, 1, console, interrupts);
  EXPECT_EQ(summarize(result), "0 converted, 1 failed");
  EXPECT_EQ(windows.process.errText().text(),
            "pcd2bmp: a.pcd: out/a.bmp: the folder holds A.bmp, which is the same name to the system\n");
  EXPECT_EQ(windows.files.bytes("out/A.bmp"), std::vector<uint8_t>{1});
}

TEST_F(Batches, WarningsAreCountedAndEachThreadHasItsOwnSource) {
  FakePicture warned;
  warned.warning = "16base is damaged";
  fake.reader.add("w.pcd", warned);
  const BatchResult result = run({job("a"), job("w"), job("b"), job("c")}, 2);
  EXPECT_EQ(summarize(result), "4 converted (1 with warnings), 0 failed");
  EXPECT_EQ(fake.reader.sourcesMade, 2);
  EXPECT_EQ(fake.encoders.threadsEntered, 2);
}

TEST_F(Batches, AStopDiscardsWhatIsLeft) {
  interrupts.interrupt();
  const BatchResult result = run({job("a"), job("b")});
  EXPECT_EQ(summarize(result), "0 converted, 0 failed, interrupted");
  EXPECT_EQ(fake.process.outText().text() + fake.process.errText().text(), "");
  EXPECT_FALSE(fake.files.exists("out/a.bmp"));
}

// Every processor for one picture, one each once the pictures are as many as the
// processors, and the processors shared among the pictures converted at once in between.
TEST(ThreadsPerPicture, SharesTheProcessorsAmongThePicturesAtOnce) {
  const struct {
    size_t pictures;
    unsigned threads, processors, each;
  } cases[] = {{1, 15, 15, 15}, {1, 1, 15, 15}, {15, 15, 15, 1}, {24, 1, 15, 1}, {24, 15, 15, 1}, {4, 15, 15, 3},
               {4, 2, 15, 7}, {14, 15, 15, 1}, {2, 8, 1, 1}, {3, 0, 8, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(threadsPerPicture(c.pictures, c.threads, c.processors), c.each)
        << c.pictures << " pictures, -j " << c.threads << ", " << c.processors << " processors";
  }
}

}  // namespace
