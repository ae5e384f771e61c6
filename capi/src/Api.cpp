// The C entry points of images: arguments checked, then handed to the handle; no exception
// passes out. The disc's are in DiscApi.cpp.
#include <cstring>
#include <new>

#include "Covering.h"
#include "Guarded.h"
#include "Handle.h"
#include "pcd/Reasons.h"

// Most entry points run a lambda inside guarded, and the lambda ends by returning the handle's
// succeed() or fail(), so the status returned and the stored message are set together. Setters
// check their value, store it in the handle and, where it affects the picture, call
// settingsChanged(). Calls that need the picture's size or level go through present() first and
// pass on its status if it fails. The few functions that return something other than a status, or
// nothing, deal with a null handle themselves.
#define PHOTOCD_STRING(x) #x
// Two macros are needed because # does not expand its operand: passing through this one first
// turns PHOTOCD_VERSION_MAJOR into 1, and the adjacent literals then join as "1.2.0". With #
// applied directly the text would hold the macro's name.
#define PHOTOCD_VERSION_TEXT(a, b, c) PHOTOCD_STRING(a) "." PHOTOCD_STRING(b) "." PHOTOCD_STRING(c)

namespace {

using photocd::guarded;

// Returns the status that fail gives, so that a caller can record the failure and leave in one
// statement.
int badArgument(photocd_image* image, const std::string& what) {
  return image->fail(PHOTOCD_ERROR_ARGUMENT, what);
}

// N is deduced from both arrays, so a field whose size differs from the header's does not compile.
// The whole array is copied, terminator and what follows it included.
template <size_t N>
void copyText(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
}

// The caller's layout as the core's, or false with the handle's failure set.
bool parsedLayout(photocd_image* image, const photocd_layout* layout, pcd::PixelLayout& parsed) {
  // The null test comes first, since parseLayout is given the dereferenced layout.
  if (layout != nullptr && photocd::parseLayout(*layout, parsed)) return true;
  badArgument(image, "a layout of RGB, BGR or RGBA, of 8 or 16 bits a sample");
  return false;
}

int readRows(photocd_image* image, uint32_t first_row, uint32_t row_count, void* buffer, size_t buffer_size,
             const photocd_layout* layout) {
  pcd::PixelLayout parsed;
  if (!parsedLayout(image, layout, parsed)) return PHOTOCD_ERROR_ARGUMENT;
  // The layout's stride may be read here only because parsedLayout has already refused a null
  // layout. The rows, the buffer and its size go on to the handle unchecked.
  return image->readRows(first_row, row_count, static_cast<uint8_t*>(buffer), parsed, layout->stride, buffer_size);
}

int readImage(photocd_image* image, void* buffer, size_t buffer_size, const photocd_layout* layout) {
  // The height is known only once the picture is presented, so this comes first; its failure is
  // therefore reported ahead of a bad layout.
  if (const int status = image->present(); status != PHOTOCD_OK) return status;
  return readRows(image, 0, image->image().height(), buffer, buffer_size, layout);
}

}  // namespace

extern "C" {

// The text is a string literal, so it stays valid for the life of the process and needs no handle.
const char* photocd_version(void) {
  return PHOTOCD_VERSION_TEXT(PHOTOCD_VERSION_MAJOR, PHOTOCD_VERSION_MINOR, PHOTOCD_VERSION_PATCH);
}

// The nothrow form gives null when the handle's memory cannot be had, where plain new would throw
// into C code.
photocd_image* photocd_create(void) { return new (std::nothrow) photocd_image; }

void photocd_destroy(photocd_image* image) { delete image; }

int photocd_open_path(photocd_image* image, const char* path) {
  return guarded(image, [&] {
    if (path == nullptr) return badArgument(image, "no path");
    return image->openPath(path);
  });
}

int photocd_open_memory(photocd_image* image, const void* data, size_t size) {
  return guarded(image, [&] {
    // Null is accepted with a size of 0, so an empty file gets as far as openFile and is judged
    // there.
    if (data == nullptr && size != 0) return badArgument(image, "no data");
    // Closing comes after the argument check: a bad argument leaves the earlier file open, while a
    // failure from here on leaves the handle without it.
    image->close();
    return image->openFile(std::unique_ptr<photocd::HandleFile>(new photocd::MemoryFile(data, size)));
  });
}

int photocd_open_callbacks(photocd_image* image, photocd_read_fn read, uint64_t size, void* context) {
  return guarded(image, [&] {
    // As for memory, a missing callback is refused before the earlier file is closed.
    if (read == nullptr) return badArgument(image, "no read callback");
    image->close();
    return image->openFile(std::unique_ptr<photocd::HandleFile>(new photocd::CallbackFile(read, size, context)));
  });
}

void photocd_close(photocd_image* image) {
  if (image != nullptr) image->close();
}

int photocd_set_level(photocd_image* image, int level) {
  return guarded(image, [&] {
    // The range is checked before the cast, which relies on pcd::Level numbering its levels as
    // photocd_level does.
    if (level < PHOTOCD_LEVEL_BASE16 || level > PHOTOCD_LEVEL_16BASE) return badArgument(image, "no such level");
    image->level = static_cast<pcd::Level>(level);
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_level_covering(photocd_image* image, uint32_t width, uint32_t height, int* level) {
  return guarded(image, [&] {
    if (level == nullptr) return badArgument(image, "no level to fill");
    if (!image->isOpen()) return image->fail(PHOTOCD_ERROR_NOT_OPEN, photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
    // The odd rotation codes, 1 and 3, are the quarter turns, which swap width and height; 0 and 2
    // keep the picture landscape. An overview is left out whatever its rotation.
    const bool turned = (image->presentedRotation() & 1) != 0 && !image->isOverview();
    *level = photocd::levelCovering(static_cast<int>(image->highestLevel()), turned, width, height);
    return image->succeed();
  });
}

int photocd_set_highlights(photocd_image* image, int highlights) {
  return guarded(image, [&] {
    switch (highlights) {
      case PHOTOCD_HIGHLIGHTS_KEEP: image->rendering = pcd::Rendering::Keep; break;
      case PHOTOCD_HIGHLIGHTS_CLIP: image->rendering = pcd::Rendering::Clip; break;
      case PHOTOCD_HIGHLIGHTS_FULL: image->rendering = pcd::Rendering::Full; break;
      // Returns before settingsChanged, so a bad value leaves both the setting and the presented
      // picture as they were.
      default: return badArgument(image, "no such rendering of the highlights");
    }
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_set_colour(photocd_image* image, int space, int white, double exposure) {
  return guarded(image, [&] {
    // The new colour is gathered in a local and stored only when all three values have passed, so
    // a bad exposure does not leave a new space with the old white.
    pcd::OutputColour colour;
    switch (space) {
      case PHOTOCD_COLOUR_SRGB: colour.space = pcd::ColourSpace::Srgb; break;
      case PHOTOCD_COLOUR_ADOBE_RGB: colour.space = pcd::ColourSpace::AdobeRgb; break;
      case PHOTOCD_COLOUR_PROPHOTO: colour.space = pcd::ColourSpace::ProPhoto; break;
      case PHOTOCD_COLOUR_LINEAR: colour.space = pcd::ColourSpace::Linear; break;
      default: return badArgument(image, "no such colour space");
    }
    switch (white) {
      case PHOTOCD_WHITE_D65: colour.white = pcd::White::D65; break;
      case PHOTOCD_WHITE_D50: colour.white = pcd::White::D50; break;
      default: return badArgument(image, "no such white");
    }
    // Written so that NaN fails too.
    if (!(exposure >= pcd::kMinExposure && exposure <= pcd::kMaxExposure)) {
      return badArgument(image, "an exposure outside -3 to +3 EV");
    }
    colour.exposure = exposure;
    image->colour = colour;
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_get_icc_profile(photocd_image* image, const void** data, size_t* size) {
  return guarded(image, [&] {
    if (data == nullptr || size == nullptr) return badArgument(image, "nowhere to put the profile");
    // No open file is asked for. The pointer handed out is into the handle's own vector, so the
    // caller must not free it, and an empty vector stands for a failed build.
    const std::vector<uint8_t>& profile = image->profile();
    if (profile.empty()) return image->fail(PHOTOCD_ERROR_NO_MEMORY, "LittleCMS could not build the profile");
    *data = profile.data();
    *size = profile.size();
    return image->succeed();
  });
}

int photocd_get_metadata(photocd_image* image, uint32_t index, const char** name, const char** value) {
  return guarded(image, [&] {
    if (name == nullptr || value == nullptr) return badArgument(image, "nowhere to put the fact");
    if (!image->isOpen()) return image->fail(PHOTOCD_ERROR_NOT_OPEN, photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
    const std::vector<ScanFact>& facts = image->facts();
    // The index is unsigned, so this one comparison covers the whole range; with no facts, even
    // index 0 is refused, as "fact 0 of 0".
    if (index >= facts.size())
      return image->fail(PHOTOCD_ERROR_ARGUMENT, "fact " + std::to_string(index) + " of " + std::to_string(facts.size()));
    *name = facts[index].key;
    *value = facts[index].value.c_str();
    return image->succeed();
  });
}

int photocd_set_threads(photocd_image* image, unsigned threads) {
  return guarded(image, [&] {
    // No range is checked here, and settingsChanged is not called, since the number of threads
    // does not alter the rows.
    image->setThreads(threads);
    return image->succeed();
  });
}

int photocd_set_orientation(photocd_image* image, int upright) {
  return guarded(image, [&] {
    // Any non-zero value counts as true.
    image->upright = upright != 0;
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_set_rotation(photocd_image* image, int degrees) {
  return guarded(image, [&] {
    // The rotation codes turn counter-clockwise.
    switch (degrees) {
      case PHOTOCD_ROTATE_AUTO: image->rotation = pcd::kHeaderRotation; break;
      case 0: image->rotation = 0; break;
      // The caller's degrees run clockwise, so 90 becomes three counter-clockwise quarter turns,
      // code 3, and 270 becomes one, code 1.
      case 90: image->rotation = 3; break;
      case 180: image->rotation = 2; break;
      case 270: image->rotation = 1; break;
      default: return badArgument(image, "rotation " + std::to_string(degrees) + ": -1, 0, 90, 180 or 270");
    }
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_select_thumbnail(photocd_image* image, int index) {
  return guarded(image, [&] {
    if (!image->isOpen()) return image->fail(PHOTOCD_ERROR_NOT_OPEN, photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
    // Made signed so that -1 compares as a negative number; against an unsigned count it would
    // turn into a huge one. With a count of 0 only -1 passes.
    const int count = static_cast<int>(image->thumbnails());
    if (index < -1 || index >= count) {
      return image->fail(PHOTOCD_ERROR_NO_THUMBNAIL, "thumbnail " + std::to_string(index) + " of " +
                                                         std::to_string(count) + (image->isOverview() ? "" : " (not an overview)"));
    }
    image->thumbnail = index;
    image->settingsChanged();
    return image->succeed();
  });
}

int photocd_set_thumbnail_rotations(photocd_image* image, const int* rotations, size_t count) {
  return guarded(image, [&] {
    if (rotations == nullptr && count != 0) return badArgument(image, "no rotations");
    if (!image->isOpen()) return image->fail(PHOTOCD_ERROR_NOT_OPEN, photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
    // The codes are collected aside and handed over once the last has passed, so one bad code
    // leaves the earlier rotations in force.
    std::vector<uint8_t> turns(count);
    for (size_t k = 0; k < count; ++k) {
      // Checked as int, before the narrowing below, where 256 would become 0 and pass for a valid
      // code.
      if (rotations[k] < 0 || rotations[k] > 3) {
        return badArgument(image, "rotation " + std::to_string(rotations[k]) + " of thumbnail " + std::to_string(k) +
                                      ": a code from 0 to 3");
      }
      turns[k] = static_cast<uint8_t>(rotations[k]);
    }
    image->turnThumbnails(std::move(turns));
    return image->succeed();
  });
}

int photocd_set_progress(photocd_image* image, photocd_progress_fn fn, void* context) {
  return guarded(image, [&] {
    // A null fn is stored like any other and means no progress. The context is kept only to be
    // handed back, so it has to outlive the reads that use it.
    image->progress = fn;
    image->progressContext = context;
    return image->succeed();
  });
}

int photocd_get_info(photocd_image* image, photocd_info* info) {
  return guarded(image, [&] {
    if (info == nullptr) return badArgument(image, "no info to fill");
    // The size and level below are those of the presented picture, so it must be there first. On
    // failure the caller's struct is left untouched, as it is cleared only afterwards.
    if (const int status = image->present(); status != PHOTOCD_OK) return status;
    const pcd::Image& core = image->image();
    const pcd::PacInfo& header = image->info();
    *info = photocd_info{};
    info->width = core.width();
    info->height = core.height();
    info->level = static_cast<int>(core.level());
    info->highest_level = static_cast<int>(image->highestLevel());
    info->thumbnails = static_cast<int>(image->thumbnails());
    info->thumbnail = image->thumbnail;
    // Leaves early for an overview, so the fields below keep the zeros they were just given.
    if (image->isOverview()) {
      info->stored_level = PHOTOCD_LEVEL_BASE16;
      return image->succeed();
    }
    constexpr int kNamed[] = {PHOTOCD_LEVEL_BASE, PHOTOCD_LEVEL_4BASE, PHOTOCD_LEVEL_16BASE, -1};
    // The header's code counts from Base, so 0 gives Base and 2 gives 16Base; code 3 gives -1. The
    // mask keeps the index inside the four entries.
    info->stored_level = kNamed[static_cast<int>(header.highest) & 3];
    info->rotation = header.rotation;
    info->compression_class = header.compressionClass;
    info->medium = static_cast<int>(header.medium);
    info->version_major = header.versionMajor;
    info->version_minor = header.versionMinor;
    info->created = header.created;
    info->modified = header.modified;
    copyText(info->product_type, header.productType);
    copyText(info->scanner_vendor, header.scannerVendor);
    copyText(info->scanner_product, header.scannerProduct);
    return image->succeed();
  });
}

size_t photocd_image_size(photocd_image* image, const photocd_layout* layout) {
  // The result is a size and not a status, so this function tests for null and catches the
  // exception itself, with 0 for every failure.
  if (image == nullptr) return 0;
  try {
    pcd::PixelLayout parsed;
    if (!parsedLayout(image, layout, parsed) || image->present() != PHOTOCD_OK) return 0;
    const size_t size = image->rowsSize(image->image().height(), parsed, layout->stride);
    // The message is cleared only for a real size, so that after a 0 the reason is still there to
    // be read.
    if (size != 0) image->succeed();
    return size;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int photocd_read_rows_sized(photocd_image* image, uint32_t first_row, uint32_t row_count, void* buffer,
                            size_t buffer_size, const photocd_layout* layout) {
  return guarded(image, [&] { return readRows(image, first_row, row_count, buffer, buffer_size, layout); });
}

int photocd_read_image_sized(photocd_image* image, void* buffer, size_t buffer_size, const photocd_layout* layout) {
  return guarded(image, [&] { return readImage(image, buffer, buffer_size, layout); });
}

int photocd_read_rows(photocd_image* image, uint32_t first_row, uint32_t row_count, void* buffer,
                      const photocd_layout* layout) {
  // SIZE_MAX stands for a buffer of unknown size: no request can need more, so the size check
  // never refuses one and the caller answers for the room.
  return guarded(image, [&] { return readRows(image, first_row, row_count, buffer, SIZE_MAX, layout); });
}

int photocd_read_image(photocd_image* image, void* buffer, const photocd_layout* layout) {
  return guarded(image, [&] { return readImage(image, buffer, SIZE_MAX, layout); });
}

// The pointer is into the handle's own string, so it lasts only until that string changes; a null
// handle gets a literal.
const char* photocd_message(const photocd_image* image) { return image == nullptr ? "" : image->message().c_str(); }

const char* photocd_warning(photocd_image* image) {
  if (image == nullptr) return "";
  try {
    // Unlike the message, the warning is fetched under a catch for lack of memory, and then reads
    // as though there were none.
    return image->warning().c_str();
  } catch (const std::bad_alloc&) {
    return "";
  }
}

}  // extern "C"
