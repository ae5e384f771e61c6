#pragma once
// Our PCDLIB32.dll under test, loaded from the test program's folder and bound by ordinal,
// and image pac files made by the fixture writer in a temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LastReason.h"
#include "ModuleExports.h"
#include "PcdLib.h"
#include "pcd/Level.h"
#include "pcd/Settings.h"
#include "pcd/Depth.h"
#include "pcd/Writer.h"

struct LibraryExports {
  decltype(&PcdLibRead) read;
  decltype(&PcdLibProgress) progress;
  decltype(&PcdLibOpen) open;
  decltype(&PcdLibClose) close;
  decltype(&PcdLibSize) size;
};

// A picture whose every pixel differs from its neighbours, so any misplaced row or column
// shows: red follows the column, green the row, blue both.
pcd::writer::RgbImage markerPicture(uint32_t width, uint32_t height);

// Writes the picture, stored with the rotation code, as a file; returns its path.
std::string writePac(const std::string& name, const pcd::writer::RgbImage& upright,
                     uint8_t rotation);
std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);

// The path of a reference pac of tests/data/hires, which the build puts beside the program.
std::string referencePac(const char* name);

// The decoder core's rows of the file at the level: bottom-up, lineBytes apart, in the
// rendering, depth and colour asked for (by default the library's: keep, bytes, sRGB).
std::vector<uint8_t> coreRows(const std::string& path, pcd::Level level, size_t lineBytes,
                              pcd::Rendering rendering = pcd::Settings{}.rendering,
                              pcd::Depth depth = pcd::Depth::Bytes, const pcd::OutputColour& colour = {});

class LibraryTest : public ::testing::Test {
 public:
  static HMODULE library();

 protected:
  void SetUp() override;
  void TearDown() override;

  PcdImageHandle openOk(const std::string& path);
  // The library's text about the calling thread's last open or read (ordinal 101).
  std::string lastReason() const { return lastReason_(); }
  // The image reports width x height and one read of all of it gives the core's rows of
  // the file at that level.
  void expectPresents(PcdImageHandle image, const std::string& path, pcd::Level level,
                      int16_t width, int16_t height);

  LibraryExports pcdlib{};

 private:
  PcdLibLastReasonFunction lastReason_ = nullptr;
};
