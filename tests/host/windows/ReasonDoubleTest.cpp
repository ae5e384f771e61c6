// The host over a library with our reason export (the scripted one answering ordinal 101
// from its script): the reason follows the module's text of a failure, and after a
// successful read it is a warning, shown once, the file still converted.
#include <cstring>

#include "ScriptedHost.h"

namespace {

void scriptReason(const char* reason) {
  Script& script = ScriptedHost::script();
  std::strncpy(script.lastReason, reason, sizeof script.lastReason - 1);
}

TEST_F(ScriptedHost, TheLibrarysReasonFollowsTheModulesText) {
  script().openStatus = 3;
  scriptReason("not an image pac");
  Converted result = convert("IMG0001.PCD");
  EXPECT_EQ(result.error, "Cannot open file. (not an image pac)");
  EXPECT_FALSE(result.written);

  script().openStatus = 0;
  script().readStatus = 1;
  scriptReason("unreadable: Data error (cyclic redundancy check).");
  result = convert("IMG0001.PCD");
  EXPECT_EQ(result.error, "Error reading from file. (unreadable: Data error (cyclic redundancy check).)");
  EXPECT_FALSE(result.written);

  script().openStatus = 3;
  scriptReason("");
  EXPECT_EQ(convert("IMG0001.PCD").error, "Cannot open file.") << "an empty reason adds nothing";
}

TEST_F(ScriptedHost, AWarningAfterAReadIsShownOnceAndTheFileIsConverted) {
  Converted result = convert("IMG0002.PCD");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.stderrText, "") << "no reason after a read: no warning";

  scriptReason("damaged level: 12 rows show the detail of the level below");
  result = convert("IMG0002.PCD");
  EXPECT_EQ(result.error, "");
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.stderrText,
            "pcd2bmp: IMG0002.PCD: warning: damaged level: 12 rows show the detail of the level below\n")
      << "once, though the image takes 32 reads";
}

}  // namespace
