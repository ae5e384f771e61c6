// What one photocd_image holds: the settings, the open file, and the decoder core's image
// presenting it through the views the settings ask for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pcd/ByteSource.h"
#include "pcd/Image.h"
#include "pcd/Info.h"
#include "pcd/Level.h"
#include "pcd/Rendering.h"
#include "pcd/Settings.h"
#include "LastFailure.h"
#include "photocd.h"
#include "RowLayout.h"
#include "ScanFacts.h"
#include "Sources.h"

struct photocd_image : photocd::LastFailure {
  // Every processor by default (photocd_set_threads).
  photocd_image() { image_.setThreads(0); }
  void setThreads(uint32_t threads) { image_.setThreads(threads); }

  // The settings.
  pcd::Level level = pcd::Level::SixteenBase;
  pcd::Rendering rendering = pcd::Rendering::Keep;
  pcd::OutputColour colour;
  bool upright = true;
  // A rotation code presented instead of the header's (photocd_set_rotation); over upright.
  int8_t rotation = pcd::kHeaderRotation;
  int thumbnail = -1;
  photocd_progress_fn progress = nullptr;
  void* progressContext = nullptr;

  // Opens file (which holds its bytes or reaches them) and learns what it offers; opened
  // says how opening the file itself went.
  int openFile(std::unique_ptr<photocd::HandleFile> file, pcd::Error opened = pcd::Error::Ok);
  int openPath(const char* path);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // The settings changed: the next use presents the file anew.
  void settingsChanged() { stale_ = true; }
  // The core image presents the file as the settings ask.
  int present();

  // available: the buffer's size in bytes, SIZE_MAX where the caller trusts the layout.
  int readRows(uint32_t first, uint32_t count, uint8_t* buffer, const pcd::PixelLayout& layout, size_t stride,
               size_t available);
  // The bytes `count` rows take in the buffer, from the first one's start to the last one's
  // end; 0 after a failure, which the handle keeps.
  size_t rowsSize(uint32_t count, const pcd::PixelLayout& layout, size_t stride);

  const pcd::Image& image() const { return image_; }
  const pcd::PacInfo& info() const { return info_; }
  // The header's facts of the scan, none for an overview; kept until the next open or close.
  const std::vector<ScanFact>& facts();
  bool isOverview() const { return overview_; }
  pcd::Level highestLevel() const { return highest_; }
  uint32_t thumbnails() const { return thumbnails_; }

  // An overview's thumbnail k turned by turns[k] (rotation codes), in the sheet and alone;
  // the file's, so each open forgets them.
  void turnThumbnails(std::vector<uint8_t> turns);
  // The rotation code an image pac is presented by.
  uint8_t presentedRotation() const {
    return rotation != pcd::kHeaderRotation ? static_cast<uint8_t>(rotation) : upright ? info_.rotation : 0;
  }

  // What the file's origin and the reader warn of, kept until the next call.
  const std::string& warning();
  // The colour setting's ICC profile, kept until the setting changes; empty when it cannot be
  // built.
  const std::vector<uint8_t>& profile();

 private:
  int failOpen(pcd::Error error);
  // How an overview's thumbnails are turned: by the rotation set, else by the codes given.
  std::vector<uint8_t> thumbnailTurns() const;
  static void relayProgress(void* context, uint32_t done, uint32_t total);

  std::unique_ptr<photocd::HandleFile> file_;
  pcd::PacInfo info_{};
  std::vector<ScanFact> facts_;
  bool factsRead_ = false;
  bool overview_ = false;
  pcd::Level highest_ = pcd::Level::BaseOver16;
  uint32_t thumbnails_ = 0;
  std::vector<uint8_t> turns_;

  std::unique_ptr<pcd::ByteSource> view_;
  photocd::StopGate gate_;
  pcd::Image image_;
  bool stale_ = true;

  std::string warning_;
  std::vector<uint8_t> profile_;
  pcd::ColourSpace profileSpace_ = pcd::ColourSpace::Srgb;
  pcd::White profileWhite_ = pcd::White::D65;
};
