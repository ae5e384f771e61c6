// The host over a library without our reason export and 16-bit read, as the vendor's is: the
// scripted one. Failures give the module's texts alone, and 16-bit rows cannot be had.
#include <windows.h>

#include <memory>

#include "ScriptedHost.h"

namespace {

TEST_F(ScriptedHost, WithoutTheReasonExportTheModulesTextsAlone) {
  ASSERT_EQ(GetProcAddress(GetModuleHandleA("PCDLIB32.dll"), MAKEINTRESOURCEA(101)), nullptr)
      << "this scripted library must lack ordinal 101";
  script().openStatus = 3;
  Converted result = convert("IMG0001.PCD");
  EXPECT_EQ(result.error, "Cannot open file.");
  EXPECT_FALSE(result.written);

  script().openStatus = 0;
  script().readStatus = 1;
  result = convert("IMG0001.PCD");
  EXPECT_EQ(result.error, "Error reading from file.");
  EXPECT_FALSE(result.written);

  script().readStatus = 0;
  result = convert("IMG0001.PCD");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.stderrText, "") << "no warning without the export";
  EXPECT_TRUE(result.written);
}

TEST_F(ScriptedHost, WithoutTheWordReadEverySixteenBitOpenFailsNamingIt) {
  ASSERT_EQ(GetProcAddress(GetModuleHandleA("PCDLIB32.dll"), MAKEINTRESOURCEA(102)), nullptr)
      << "this scripted library must lack ordinal 102";
  const std::unique_ptr<ImageSource> image = reader().newImageSource(pcd::Depth::Words);
  for (const char* name : {"IMG0001.PCD", "IMG0002.PCD"}) {
    uint32_t width = 0, height = 0;
    std::string error;
    EXPECT_FALSE(image->open(name, width, height, error));
    EXPECT_EQ(error, "the PCDLIB32.dll in use lacks ordinal 102, which 16-bit rows need");
  }
}

}  // namespace
