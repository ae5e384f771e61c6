/*
 * Drives the C API with one input and aborts at the first broken promise, so that a fuzzer sees
 * the failure as a crash. Control bytes read from the input's end choose the settings, rows and
 * cancellation point, while the whole input also serves as the file. An image handle is
 * configured, opened from memory, compared with the probe and read; an input refused as no Photo
 * CD file is tried as a disc instead, and a picture from it is read through the same handle. The
 * tally is a static that grows across runs.
 */
#include "CapiTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "photocd.h"

namespace photocd::fuzz {

namespace {

CApiTally counts;

constexpr uint8_t kGuard = 0xC3;
constexpr size_t kGuardBytes = 64;
constexpr size_t kPadding = 5;  // after each row, never written

void promise(bool kept, const char* what) {
  if (kept) return;
  std::fprintf(stderr, "photocd fuzz target: broken promise: %s\n", what);
  std::abort();
}

// An input too short to hold a control reads it as 0, so even an empty input has a full set of
// settings.
uint8_t control(const uint8_t* data, size_t size, size_t fromEnd) { return size > fromEnd ? data[size - 1 - fromEnd] : 0; }

void checkStatus(photocd_image* image, int status) {
  promise(status >= PHOTOCD_OK && status <= PHOTOCD_ERROR_SMALL_BUFFER, "a status from the list");
  const char* message = photocd_message(image);
  promise(message != nullptr, "a message");
  // The message must be empty exactly when the status is OK; running out of memory is exempt, with
  // or without words.
  promise((status == PHOTOCD_OK) == (message[0] == '\0') || status == PHOTOCD_ERROR_NO_MEMORY,
          "words for a failure and none for a success");
}

struct Progress {
  uint32_t calls = 0, cancelAt = 0, last = 0, total = 0;
};

int watch(void* context, uint32_t done, uint32_t total) {
  auto* p = static_cast<Progress*>(context);
  // The first report must have 0 done; later ones may repeat a value but not fall back, and the
  // first one fixes the total.
  promise(p->calls == 0 ? done == 0 : done >= p->last && total == p->total, "progress in order");
  promise(done <= total, "progress within its total");
  p->last = done;
  p->total = total;
  // Calls are counted before comparing, so a cancelAt of 3 returns 1 on the third call, and 0 asks
  // for no cancellation.
  return ++p->calls == p->cancelAt;
}

bool sizeOfALevel(const photocd_info& info, bool upright) {
  // An overview with no thumbnail selected passes at any size; a selected one must be 192 x 128
  // whatever its rotation.
  if (info.thumbnails > 0) return info.thumbnail < 0 || (info.width == 192 && info.height == 128);
  // Level 2 is 768 x 512; upright with an odd rotation it must be 512 x 768.
  const uint32_t width = 192u << info.level, height = 128u << info.level;
  const bool turned = upright && (info.rotation & 1);
  return info.width == (turned ? height : width) && info.height == (turned ? width : height);
}

// Reads the open image as the controls ask, and checks what the API promises of the read.
void readAsAsked(photocd_image* image, const uint8_t* data, size_t size, bool upright) {
  const uint8_t settings = control(data, size, 0), choice = control(data, size, 1);
  photocd_info info;
  int status;
  checkStatus(image, status = photocd_get_info(image, &info));
  // Three bits give -1 to 6, where -1 leaves the selection alone.
  const int thumbnail = (choice >> 2 & 7) - 1;
  if (status == PHOTOCD_OK && thumbnail >= 0) {
    const int selected = photocd_select_thumbnail(image, thumbnail);
    checkStatus(image, selected);
    promise((selected == PHOTOCD_OK) == (thumbnail < info.thumbnails), "thumbnails as counted");
    // The selection changes what the info describes, so it is read again before any size is taken
    // from it.
    checkStatus(image, status = photocd_get_info(image, &info));
  }
  if (status != PHOTOCD_OK) return;
  promise(sizeOfALevel(info, upright), "the size of a level");
  const int channels = (choice & 3) == 3 ? PHOTOCD_RGB : choice & 3;
  const int bits = settings & 0x40 ? 16 : 8;
  const size_t pixel = (channels == PHOTOCD_RGBA ? 4 : 3) * (bits / 8);
  const size_t row = info.width * pixel;
  // A row of 16-bit samples has an even number of bytes, so the padding makes the stride odd and
  // every second row starts off sample alignment.
  const photocd_layout layout{channels, bits, settings >> 7, row + kPadding};
  // A byte of 255 still gives a row below the height, so at least one row remains to read. At
  // height 512, bytes 128 and 255 ask for 511 rows from row 256, cut to the 256 that are left.
  const uint32_t first = static_cast<uint32_t>(uint64_t{control(data, size, 2)} * info.height / 256);
  const uint32_t count = std::min<uint32_t>(
      static_cast<uint32_t>(uint64_t{control(data, size, 3)} * info.height / 256) + 1, info.height - first);
  std::vector<uint8_t> buffer(2 * kGuardBytes + layout.stride * count, kGuard);
  Progress progress;
  progress.cancelAt = choice >> 5;
  checkStatus(image, photocd_set_progress(image, watch, &progress));
  uint8_t* rows = buffer.data() + kGuardBytes;
  const int read = photocd_read_rows(image, first, count, rows, &layout);
  checkStatus(image, read);
  const auto untouched = [&](const uint8_t* at, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (at[i] != kGuard) return false;
    return true;
  };
  promise(untouched(buffer.data(), kGuardBytes) && untouched(rows + layout.stride * count, kGuardBytes),
          "nothing written before or after the rows");
  for (uint32_t r = 0; r < count; ++r) promise(untouched(rows + r * layout.stride + row, kPadding), "nothing past a row");
  // After a cancelled read the handle must still answer a second one with a listed status; rows
  // are compared only when both reads finished.
  if (read == PHOTOCD_OK || read == PHOTOCD_ERROR_CANCELLED) {
    // A second read, uncancelled: the same rows where the first one finished.
    checkStatus(image, photocd_set_progress(image, nullptr, nullptr));
    std::vector<uint8_t> again(layout.stride * count, kGuard);
    const int second = photocd_read_rows(image, first, count, again.data(), &layout);
    checkStatus(image, second);
    if (read == PHOTOCD_OK && second == PHOTOCD_OK) {
      for (uint32_t r = 0; r < count; ++r) {
        promise(std::memcmp(rows + r * layout.stride, again.data() + r * layout.stride, row) == 0, "the same rows twice");
      }
    }
  }
  promise(photocd_warning(image) != nullptr, "a warning text");
}

void checkDiscStatus(photocd_disc* disc, int status) {
  promise(status >= PHOTOCD_OK && status <= PHOTOCD_ERROR_SMALL_BUFFER, "a disc's status from the list");
  promise((status == PHOTOCD_OK) == (photocd_disc_message(disc)[0] == '\0') || status == PHOTOCD_ERROR_NO_MEMORY,
          "words for a disc's failure and none for its success");
}

// The input as a disc image in memory: its pictures listed and checked, and the one the
// controls pick opened into image and read.
void runDisc(photocd_image* image, const uint8_t* data, size_t size, bool upright) {
  photocd_disc* disc = photocd_disc_create();
  promise(disc != nullptr, "a disc");
  const int status = photocd_disc_open_memory(disc, data, size);
  checkDiscStatus(disc, status);
  const uint32_t count = photocd_disc_count(disc);
  promise(status == PHOTOCD_OK || count == 0, "nothing listed from a disc that failed");
  promise(photocd_disc_warning(disc) != nullptr, "a disc's warning text");
  if (status == PHOTOCD_OK) ++counts.discs;
  for (uint32_t i = 0; i < count; ++i) {
    photocd_picture picture;
    checkDiscStatus(disc, photocd_disc_get_picture(disc, i, &picture));
    promise(picture.name != nullptr && picture.name[0] != '\0', "a picture's name");
    photocd_damage damage;
    checkDiscStatus(disc, photocd_disc_check_picture(disc, i, &damage));
    // The size is rounded up to whole sectors of 2048 bytes, so 2049 bytes count as 2. The sum is
    // widened first so that large counts do not wrap.
    promise(uint64_t{damage.mended} + damage.lost + damage.form2 <= (picture.size + 2047) / 2048,
            "no more damaged sectors than the picture has");
  }
  if (count > 0) {
    photocd_picture picture;
    checkDiscStatus(disc, photocd_disc_get_picture(disc, control(data, size, 4) % count, &picture));
    const int opened = photocd_disc_open_picture(disc, picture.name, image);
    checkDiscStatus(disc, opened);
    checkStatus(image, opened);
    // The image reads on without the disc.
    photocd_disc_destroy(disc);
    // Cleared so that the destroy at the end does not get the freed handle again.
    disc = nullptr;
    if (opened == PHOTOCD_OK) {
      ++counts.discPictures;
      readAsAsked(image, data, size, upright);
    }
  }
  photocd_disc_destroy(disc);
}

// What the file's first bytes tell agrees with how it opened: the kind, a header naming at
// least the level the file offers, and the bytes a level needs within what any read uses.
void checkProbe(photocd_image* image, const uint8_t* data, size_t size, int status) {
  photocd_file_start start;
  const int probed = photocd_probe(data, std::min<size_t>(size, PHOTOCD_PROBE_BYTES), &start);
  // Inputs under 2055 bytes are not held to this; for them only a successful open binds the probe.
  if (status == PHOTOCD_ERROR_NOT_PHOTO_CD && size >= 2055) {
    promise(probed == PHOTOCD_ERROR_NOT_PHOTO_CD, "a probe that refuses what the open refuses");
  }
  if (status != PHOTOCD_OK) return;
  promise(probed == PHOTOCD_OK, "a probe that knows what opens");
  photocd_info info;
  promise(photocd_get_info(image, &info) == PHOTOCD_OK, "the info of an open file");
  promise((start.overview != 0) == (info.thumbnails > 0), "the probe's kind");
  // The level and rotation checks below apply to single pictures only.
  if (start.overview) return;
  promise(start.highest_level >= info.highest_level && start.rotation == info.rotation, "the probe's header");
  int level = -1;
  uint64_t bytes = 0;
  promise(photocd_probe_level(&start, data[0], data[1] * 8u, &level, &bytes) == PHOTOCD_OK, "a probed level");
  promise(level >= PHOTOCD_LEVEL_BASE16 && level <= start.highest_level && bytes <= start.most_bytes && bytes >= 786432,
          "a probed level within the header, its bytes within what a read uses");
}

}  // namespace

void runCApi(const uint8_t* data, size_t size) {
  ++counts.executions;
  const uint8_t settings = control(data, size, 0);
  photocd_image* image = photocd_create();
  promise(image != nullptr, "a handle");
  const int level = settings & 7;
  // Three bits can exceed the highest level; such values leave the handle's level as it was
  // created.
  if (level <= PHOTOCD_LEVEL_16BASE) checkStatus(image, photocd_set_level(image, level));
  checkStatus(image, photocd_set_highlights(image, settings >> 3 & 3));
  const bool upright = (settings & 0x20) == 0;
  checkStatus(image, photocd_set_orientation(image, upright));
  const uint8_t colour = control(data, size, 5);
  const int steps = colour >> 3;
  // Steps 1 to 31 map to -2.8125 to 2.8125 in units of 0.1875, with 16 at zero; step 0 also gives
  // 0, which is what inputs too short for this control get.
  checkStatus(image, photocd_set_colour(image, colour & 3, colour >> 2 & 1, steps == 0 ? 0 : (steps - 16) * 0.1875));
  const void* profile = nullptr;
  size_t profileSize = 0;
  promise(photocd_get_icc_profile(image, &profile, &profileSize) == PHOTOCD_OK, "a colour profile");
  const auto* header = static_cast<const uint8_t*>(profile);
  // An ICC profile begins with a 128-byte header whose first four bytes are its size, big-endian.
  // The first byte is widened so that the shift by 24 stays unsigned.
  promise(profileSize >= 128 && (uint32_t{header[0]} << 24 | header[1] << 16 | header[2] << 8 | header[3]) == profileSize,
          "a profile whose header gives its size");
  const int status = photocd_open_memory(image, data, size);
  checkStatus(image, status);
  checkProbe(image, data, size, status);
  if (status == PHOTOCD_OK) readAsAsked(image, data, size, upright);
  // The handle whose open just failed is used again here, so a refusal must leave it able to take
  // a picture from the disc.
  if (status == PHOTOCD_ERROR_NOT_PHOTO_CD) runDisc(image, data, size, upright);
  photocd_destroy(image);
}

const CApiTally& capiTally() { return counts; }

}  // namespace photocd::fuzz
