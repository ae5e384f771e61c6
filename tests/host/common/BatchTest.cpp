// A batch over the fakes: each job's result reported as it comes, one failure never the
// others', existing outputs refused, skipped or replaced, and a stop that discards the files
// in flight.
#include <gtest/gtest.h>

#include <functional>

#include "Batch.h"
#include "Console.h"
#include "FakePlatform.h"

namespace {

class Batches : public ::testing::Test {
 public:  // for the cases' lambdas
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

TEST_F(Batches, ExistingOutputsRefusedOrReplaced) {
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

  settings.replace = true;
  EXPECT_EQ(summarize(run(jobs, 3)), "3 converted, 0 failed");
  EXPECT_GT(fake.files.bytes("out/a.bmp").size(), 4u);
}

// -n skips an output only where the folder's record says it was written from the same
// picture with the same options: another disc's IMG0001 is neither skipped nor replaced.
TEST_F(Batches, AResumedRunSkipsOnlyOutputsOfTheSamePictureAndOptions) {
  struct Case {
    const char* what;
    std::function<void(Batches&)> change;  // between the first run and the resumed one
    const char* summary;                   // of the resumed run
    std::string error;                     // b.pcd's, "" when it is skipped
  };
  const Case cases[] = {
      {"the same picture and options", [](Batches&) {}, "0 converted, 3 skipped, 0 failed", ""},
      {"another picture of the same name", [](Batches& t) { t.fake.files.addFile("b.pcd", {9}); },
       "0 converted, 2 skipped, 1 failed",
       "pcd2bmp: b.pcd: out/b.bmp exists already, written from another picture (another disc's?): it is kept, "
       "and this one is not written (--force replaces it; -o DIR of its own keeps both)\n"},
      {"other options", [](Batches& t) { t.settings.depth = pcd::Depth::Words; }, "0 converted, 3 failed",
       "pcd2bmp: b.pcd: out/b.bmp exists already, written with other options (BMP 8-bit 16base keep srgb d65 0, "
       "not BMP 16-bit 16base keep srgb d65 0): --force replaces it\n"},
      {"a record of other outputs only", [](Batches& t) { t.fake.files.remove("out/b.bmp"), t.run({job("b")}); },
       "0 converted, 3 skipped, 0 failed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"out/a.bmp", "out/b.bmp", "out/c.bmp", "out/.pcd2bmp-sources"}) fake.files.remove(name);
    fake.files.addFile("a.pcd", {1});
    fake.files.addFile("b.pcd", {2});
    fake.files.addFile("c.pcd", {3});
    settings = ConversionSettings{};
    settings.presented = "16base keep srgb d65 0";
    const std::vector<Job> jobs = {job("a"), job("b"), job("c")};
    ASSERT_EQ(summarize(run(jobs)), "3 converted, 0 failed");
    const std::vector<uint8_t> written = fake.files.bytes("out/b.bmp");
    c.change(*this);
    settings.skipExisting = true;
    fake.process.clearOutput();
    EXPECT_EQ(summarize(run(jobs)), c.summary);
    const std::string errors = fake.process.errText().text();
    EXPECT_TRUE(c.error.empty() ? errors.empty() : errors.find(c.error) != std::string::npos) << errors;
    EXPECT_EQ(fake.files.bytes("out/b.bmp"), written);
  }
  // An output that no record names was not written by a run that kept one.
  fake.files.remove("out/.pcd2bmp-sources");
  fake.process.clearOutput();
  EXPECT_EQ(summarize(run({job("a")})), "0 converted, 1 failed");
  EXPECT_EQ(fake.process.errText().text(),
            "pcd2bmp: a.pcd: out/a.bmp exists already, and no record beside it says what it was written from "
            "(--force replaces it)\n");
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

// A disc's folder is made when its first output is written: a stop leaves none for a disc
// not started, and a folder that cannot be made fails its disc's files alone.
TEST_F(Batches, ADiscsFolderIsMadeWithItsFirstOutput) {
  Job first = job("a"), second = job("b"), third = job("c");
  first.output = "out/one/a.bmp", first.folder = "out/one";
  second.output = "out/two/b.bmp", second.folder = "out/two";
  third.output = "out/file/c.bmp", third.folder = "out/file";
  fake.files.addFile("out/file");
  EXPECT_EQ(summarize(run({first, second, third})), "2 converted, 1 failed");
  EXPECT_TRUE(fake.files.exists("out/one/a.bmp") && fake.files.exists("out/two/b.bmp"));
  EXPECT_EQ(fake.process.errText().text().rfind("pcd2bmp: c.pcd: cannot make folder out/file", 0), 0u)
      << fake.process.errText().text();

  first.output = "out/three/a.bmp", first.folder = "out/three";
  interrupts.interrupt();
  run({first});
  EXPECT_FALSE(fake.files.isFolder("out/three"));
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
