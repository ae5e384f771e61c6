// A disc image opened: its layout (ISO, raw, CUE sheet with its files, CloneCD sheet with its
// image), its sessions, and the Photo CD tree of the last session, which is the disc. Each
// file of the tree opens as a byte source of its own (FileSource.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disc/FileSource.h"
#include "disc/Files.h"
#include "disc/Layout.h"
#include "disc/Volume.h"

namespace disc {

// What the programs say of a file of the tree that the image does not hold.
constexpr const char* kNotInImage = "not in this image (an earlier session's, or past its end)";

struct Session {
  uint32_t number = 1;
  int64_t startLba = 0;
  bool hasVolume = false;
  Volume volume;       // when hasVolume
  uint32_t pictures = 0;  // in its tree's IMAGES folder
  std::string problem;    // why its tree is not read, "" when it is
};

class DiscImage {
 public:
  // "" when the image opens with a Photo CD tree, each of its files opened once until then.
  // Else the reason, naming the sheet's line and the sheet's files it is about, not the image
  // itself: its caller names it as it names its other inputs. recognised tells whether the
  // file is a disc image or sheet at all, or a kind of image that the reason names and that
  // is not read (an empty file is named, not recognised). An image that has sessions but no
  // Photo CD tree keeps its layout and sessions (described()).
  std::string open(const Files& files, const std::string& path, bool& recognised);
  // The same over path opened already as file (by a caller that looked at its start), which
  // the image reads rather than opening it again.
  std::string open(const Files& files, const std::string& path, std::unique_ptr<pcd::ByteSource> file,
                   bool& recognised);
  // Whether the layout and a session's volume were read, as they are for any data disc.
  bool described() const { return !sessions_.empty() && sessions_[disc_].hasVolume; }

  const Layout& layout() const { return layout_; }
  const std::vector<Session>& sessions() const { return sessions_; }
  // The last session that holds a volume: the disc.
  const Session& disc() const { return sessions_[disc_]; }
  // IMAGES/*.PCD of the disc's tree, in name order.
  const std::vector<DiscFile>& pictures() const { return pictures_; }
  const DiscFile* overview() const { return hasOverview_ ? &overview_ : nullptr; }
  // Whether the image holds the file's first sector: an image of a later session alone
  // lacks the pictures of the sessions before.
  bool holds(const DiscFile& file) const;
  // The pictures and overview that the image does not hold, in a sentence ("IMG0001.PCD and
  // OVERVIEW.PCD are not in this image (...)"), or "" when it holds them all.
  std::string lacking() const;
  // The files the disc stands for, in the order every program takes them: the pictures the
  // image holds, in name order, then the overview if it holds it.
  std::vector<const DiscFile*> heldFiles() const;
  // The pictures that the disc holds by its own count and its tree does not list, in a
  // sentence, or "": image pacs are numbered from IMG0001.PCD on without gaps, and the
  // overview has a thumbnail of each.
  std::string unfound() const;
  // What the disc loses by its image, each a sentence: lacking(), unfound() and a sheet's
  // files of audio that cannot be read. A strict reader refuses a disc with any.
  std::vector<std::string> losses() const;
  // What was read otherwise than the sheet says, each a sentence: warnings, no loss.
  const std::vector<std::string>& notes() const { return layout_.notes; }
  // The file's bytes; the image must outlive the source.
  std::unique_ptr<FileSource> openFile(const DiscFile& file) const;

 private:
  const Files* files_ = nullptr;
  Layout layout_;
  std::vector<Session> sessions_;
  size_t disc_ = 0;
  std::vector<DiscFile> pictures_;
  bool hasOverview_ = false;
  DiscFile overview_;
  uint32_t overviewCount_ = 0;
  bool treeDamaged_ = false;
};

// Whether the name ends as a disc image's or sheet's does (.iso, .bin, .cue, ...), in any
// letter case: a file so named that is none is "not a disc image", not an image pac.
bool namedAsDiscImage(const std::string& path);

}  // namespace disc
