// PNG and TIFF outputs through the platform's imaging component: chosen by -f or by the
// output's extension, holding exactly the pixels of the BMP that the same conversion writes,
// written through a temporary file like every output, and readable by another program.
#include <wincodec.h>

#include <fstream>
#include <iterator>

#include "BmpReading.h"
#include "FileBytes.h"
#include "HostTest.h"
#include "WicReading.h"

namespace {

using Names = std::vector<std::string>;

// Takes the BMP that pcd2bmp writes for the same input as the reference for the other formats, so
// a comparison is only as good as that BMP. The sample test therefore first checks the BMP against
// the core decoder with expectCoreBmp.
class Formats : public HostTest {
 protected:
  // The BMP's rows top row first, without the padding, as an encoder holds them.
  std::vector<uint8_t> bmpPixels(const std::string& bmpPath) {
    BmpContents bmp;
    std::string error;
    EXPECT_TRUE(readBmp(readBytes(bmpPath), bmp, error)) << bmpPath << ": " << error;
    // A BMP row is padded to a multiple of four bytes, and stride rounds up to that. A width of 3
    // gives 9 bytes of pixels in a stride of 12; a width of 3072 gives 9216 for both, so there is
    // no padding to drop.
    const size_t row = size_t{3} * static_cast<size_t>(bmp.width);
    const size_t stride = (row + 3) / 4 * 4;
    std::vector<uint8_t> pixels;
    // The rows are stored bottom-up, so the last one stored is the picture's top row. The test
    // comes before the decrement: the body sees height - 1 down to 0, and a height of 0 gives no
    // pixels.
    for (int32_t y = bmp.height; y-- > 0;) {
      const auto from = bmp.rows.begin() + static_cast<std::ptrdiff_t>(size_t(y) * stride);
      pixels.insert(pixels.end(), from, from + static_cast<std::ptrdiff_t>(row));
    }
    return pixels;
  }

  // path, read back through the component, is a one-frame file of the container whose
  // pixels are those of the BMP.
  void expectSamePicture(const std::string& path, const GUID& container, const std::string& bmpPath) {
    WicPicture picture;
    std::string error;
    ASSERT_TRUE(readWithWic(path, picture, error)) << path << ": " << error;
    EXPECT_TRUE(picture.container == container) << path << " is not of the format asked for";
    EXPECT_EQ(picture.frames, 1u) << path;
    BmpContents bmp;
    ASSERT_TRUE(readBmp(readBytes(bmpPath), bmp, error)) << bmpPath << ": " << error;
    EXPECT_EQ(picture.width, static_cast<uint32_t>(bmp.width)) << path;
    EXPECT_EQ(picture.height, static_cast<uint32_t>(bmp.height)) << path;
    // Vector equality compares the lengths too, so a missing row or leftover padding fails as
    // well. It needs readWithWic to give its rows top first, unpadded, at three bytes a pixel in
    // the BMP's channel order.
    EXPECT_TRUE(picture.pixels == bmpPixels(bmpPath)) << path << " differs from " << bmpPath;
  }
};

TEST_F(Formats, EverySampleInEveryFormatHoldsTheBmpsPixels) {
  for (const std::string& name : sampleNames()) {
    const std::string pac = copySample(name);
    // Drops the four characters of ".pcd": "landscape.pcd" becomes "landscape".
    const std::string stem = name.substr(0, name.size() - 4);
    ASSERT_EQ(run({"-q", pac}).exitCode, 0u) << name;
    const std::string bmp = work / (stem + ".bmp");
    expectCoreBmp(bmp, pac);
    struct Case {
      std::vector<std::string> args;
      std::string output;
      GUID container;
    };
    // The first two cases name no output, so the extension follows from -f, and TIFF gives .tif.
    // The next three have no -f, so the output's extension decides. The mixed capitals in "TIFF"
    // and ".PNG" check that case does not matter in either place.
    const Case cases[] = {
        {{"-f", "png", pac}, stem + ".png", GUID_ContainerFormatPng},
        {{"-f", "TIFF", pac}, stem + ".tif", GUID_ContainerFormatTiff},
        {{pac, stem + " named.PNG"}, stem + " named.PNG", GUID_ContainerFormatPng},
        {{pac, stem + " named.tiff"}, stem + " named.tiff", GUID_ContainerFormatTiff},
        {{pac, stem + " named.tif"}, stem + " named.tif", GUID_ContainerFormatTiff},
        // -f decides, whatever the name says.
        {{"-f", "png", pac, stem + " png.bmp"}, stem + " png.bmp", GUID_ContainerFormatPng},
        {{"-f", "bmp", pac, stem + " bmp.png"}, stem + " bmp.png", GUID_ContainerFormatBmp},
    };
    for (const Case& c : cases) {
      const ProgramRun result = run(c.args);
      EXPECT_EQ(result.exitCode, 0u) << c.output << ": " << result.err;
      // The last argument is the input itself only when no output was given. The name printed is
      // then a full path, because pac is one; an output that was given is printed just as it was
      // typed, relative to the working folder.
      const bool named = c.args.back() != pac;  // else pcd2bmp names it beside the input
      EXPECT_EQ(result.out, (named ? c.output : work / c.output) + "\n");
      expectSamePicture(work / c.output, c.container, bmp);
    }
  }
}

// Each sample is copied twice under different names, which makes the six inputs of the summary:
// more than the four threads, so that several encoders can be at work at once in the same folder.
TEST_F(Formats, ManyThreadsIntoAFolderAndNothingElseLeft) {
  std::vector<std::string> inputs;
  for (const std::string& name : sampleNames()) {
    for (const char* copy : {"a ", "b "}) {
      copySample(name, copy + name);
      inputs.push_back(copy + name);
    }
  }
  for (const char* format : {"png", "tiff"}) {
    SCOPED_TRACE(format);
    const std::string folder = std::string("out ") + format;
    CreateDirectoryA((work / folder).c_str(), nullptr);
    std::vector<std::string> args = {"-q", "-j", "4", "-f", format, "-o", folder};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const ProgramRun result = run(args);
    EXPECT_EQ(result.exitCode, 0u) << result.err;
    EXPECT_EQ(result.err, "6 converted, 0 failed\n");
    const char* extension = format[0] == 'p' ? ".png" : ".tif";
    Names expected;
    for (const std::string& input : inputs) expected.push_back(input.substr(0, input.size() - 4) + extension);
    // The inputs go sample by sample, "a " then "b " for each, which is not the order of the
    // names. The comparison below is of whole lists, so the expected names have to be sorted
    // first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(work / folder), expected) << "the outputs and no temporary file";
    for (const std::string& input : inputs) {
      const std::string stem = input.substr(0, input.size() - 4);
      // The reference BMPs go beside the inputs, not into the output folder, which has been
      // checked by now. The tiff round finds those of the png round already there, hence --force.
      ASSERT_EQ(run({"-q", "--force", input}).exitCode, 0u);
      expectSamePicture(work / (folder + "\\" + stem + extension),
                        format[0] == 'p' ? GUID_ContainerFormatPng : GUID_ContainerFormatTiff,
                        work / (stem + ".bmp"));
    }
  }
}

TEST_F(Formats, AnOutputThatCannotBeWrittenLeavesNothing) {
  copySample("landscape.pcd", "in.pcd");
  // A folder already has the output's name, so the output cannot be put in place even with
  // --force.
  CreateDirectoryA((work / "folder.png").c_str(), nullptr);
  const ProgramRun result = run({"--force", "in.pcd", "folder.png"});
  EXPECT_EQ(result.exitCode, 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // The reason after the last colon is left open.
  EXPECT_EQ(result.err.rfind("pcd2bmp: in.pcd: cannot write folder.png: ", 0), 0u) << result.err;
  EXPECT_EQ(folderEntries(work.path()), (Names{"folder.png", "in.pcd"}));
  EXPECT_EQ(folderEntries(work / "folder.png"), Names{});

  // An unknown format is an error of usage: status 2 instead of 1, and a hint in place of the
  // batch's summary.
  const ProgramRun wrong = run({"-f", "gif", "in.pcd"});
  EXPECT_EQ(wrong.exitCode, 2u);
  EXPECT_EQ(wrong.err, "pcd2bmp: -f takes bmp, png, tiff or jpeg\nTry 'pcd2bmp --help'.\n");
}

// Under Wine, a PNG written by pcd2bmp is one that ImageMagick's identify reads as such.
// Wine starts Unix programs but gives no process to wait for: the shell writes identify's
// answer to a file under another name and renames it when done.
TEST_F(Formats, APngOpensInAnotherProgram) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  // GetProcAddress gives null where kernel32 has no such export, and that is how the test knows it
  // is not under Wine. The step through void* keeps compilers from warning about a cast between
  // unlike function types.
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) GTEST_SKIP() << "not under Wine: no Unix program to ask";
  // Each char is widened by itself, so path has to be ASCII. The name returned is on the process
  // heap and is the caller's to free, after it has been copied. A null name gives an empty string.
  const auto unixPath = [&](const std::string& path) {
    const std::wstring wide(path.begin(), path.end());
    char* name = unixName(wide.c_str());
    const std::string result = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
  };
  copySample("landscape.pcd");
  ASSERT_EQ(run({"-q", "-f", "png", "landscape.pcd"}).exitCode, 0u);
  const std::string png = unixPath(work / "landscape.png");
  const std::string answer = unixPath(work.path()) + "/identify.txt";
  ASSERT_FALSE(png.empty() || answer.empty());

  // The double quotes hold the script together as one argument of sh, and the single quotes keep
  // spaces in the paths. With 2>&1 an error from identify lands in the answer and shows in the
  // last check. The format string ends without a newline, while echo adds one, so the two answers
  // are compared with different endings.
  std::string command = "/bin/sh -c \"if [ -x /usr/bin/identify ]; then /usr/bin/identify -format '%m %w %h' '" +
                        png + "' > '" + answer + ".part' 2>&1; else echo missing > '" + answer +
                        ".part'; fi; mv '" + answer + ".part' '" + answer + "'\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process))
      << GetLastError();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // At most 600 waits of 100 ms, which is 60 s. The loop also ends when the time is up, so the
  // file has to be checked once more after it.
  for (int waited = 0; waited < 600 && !pathExists(work / "identify.txt"); ++waited) Sleep(100);
  ASSERT_TRUE(pathExists(work / "identify.txt")) << "the shell gave no answer in 60 s";
  const std::vector<uint8_t> bytes = readBytes(work / "identify.txt");
  const std::string said(bytes.begin(), bytes.end());
  if (said == "missing\n") GTEST_SKIP() << "/usr/bin/identify is not installed";
  EXPECT_EQ(said, "PNG 3072 2048");
}

}  // namespace
