#pragma once
// pcd2bmp's own parts, in this process, over the module and a scripted PCDLIB32.dll that the
// build puts beside the test program: the plain one, which like every library but ours has
// no reason export, or the one whose ordinal 101 answers from the script.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedLibrary.h"
#include "TempFolder.h"
#include "ModuleReader.h"

class ScriptedHost : public ::testing::Test {
 public:
  // The module loaded beside the scripted library.
  static ModuleReader& reader();
  static Script& script();

 protected:
  void SetUp() override;

  struct Converted {
    std::string error;       // the conversion's result
    std::string stderrText;  // what it printed on standard error
    bool written;            // the output exists
  };
  // Converts a (scripted) input to a BMP in the working folder, as one job of a batch.
  Converted convert(const std::string& input);

  TempFolder work;
};
