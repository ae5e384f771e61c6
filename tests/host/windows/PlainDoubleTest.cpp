// The host over a library without our reason export, as the vendor's is: the scripted one.
// Failures give the module's texts alone.
#include <windows.h>

#include "ScriptedHost.h"

namespace {

TEST_F(ScriptedHost, WithoutTheReasonExportTheModulesTextsAlone) {
  ASSERT_EQ(GetProcAddress(GetModuleHandleA("PCDLIB32.dll"), MAKEINTRESOURCEA(101)), nullptr)
      << "this scripted library must lack ordinal 101";
  script().openStatus = 3;
  Conversion result = convert("IMG0001.PCD");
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

}  // namespace
