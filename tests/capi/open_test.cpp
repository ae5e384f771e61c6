// Opening from a path, memory and callbacks; the header's facts; and every failure with its
// status and its words.
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "capi_test_support.h"

namespace photocd::test {
namespace {

const std::string kData = PHOTOCD_TEST_DATA;
// Built from kData, so it must stay below it: globals in one source file are initialised in the
// order they are written.
const std::string kHires = kData + "/hires/portrait-16base.pcd";

// The context handed to readBytes. It only borrows the vector, so both the vector and this struct
// must stay alive as long as the handle may read through them.
struct Bytes {
  const std::vector<uint8_t>* file;
  int failFrom = -1;  // the call from which reads fail; -1 never
  // Counts calls only while failFrom is 0 or more; with -1 it stays 0.
  int calls = 0;
};

int readBytes(void* context, uint64_t offset, void* buffer, size_t length) {
  auto* bytes = static_cast<Bytes*>(context);
  // With failFrom 12 the calls numbered 0 to 11 pass and the thirteenth returns 1. The count keeps
  // rising, so every later call fails too.
  if (bytes->failFrom >= 0 && bytes->calls++ >= bytes->failFrom) return 1;
  // Nothing here checks the range: offset + length has to lie within the vector, which is why the
  // tests pass the file's size along with the callback.
  std::memcpy(buffer, bytes->file->data() + offset, length);
  return 0;
}

// The three ways in give the same facts and the same 16Base rows.
TEST(CApiOpen, PathMemoryAndCallbacksAgree) {
  const std::vector<uint8_t> file = readFile(kHires);
  Bytes bytes{&file};
  Handle byPath = create(), byMemory = create(), byCallbacks = create();
  ASSERT_EQ(photocd_open_path(byPath.get(), kHires.c_str()), PHOTOCD_OK);
  ASSERT_EQ(photocd_open_memory(byMemory.get(), file.data(), file.size()), PHOTOCD_OK);
  ASSERT_EQ(photocd_open_callbacks(byCallbacks.get(), readBytes, file.size(), &bytes), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(byPath.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.width, 2048u);  // rotation code 1: upright, portrait
  EXPECT_EQ(info.height, 3072u);
  EXPECT_EQ(info.level, PHOTOCD_LEVEL_16BASE);
  EXPECT_EQ(info.rotation, 1);
  EXPECT_EQ(info.thumbnails, 0);
  EXPECT_EQ(info.thumbnail, -1);
  // A stride of 2048 * 3 = 6144 bytes is exactly one row, so the buffers compared below hold no
  // padding.
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, 2048 * 3};
  const std::vector<uint8_t> rows = readAll(byPath.get(), layout);
  // Checked before the comparisons, so that three empty or short results cannot pass as agreement.
  ASSERT_EQ(rows.size(), size_t{2048} * 3 * 3072);
  EXPECT_EQ(readAll(byMemory.get(), layout), rows);
  EXPECT_EQ(readAll(byCallbacks.get(), layout), rows);
  // Success leaves both texts empty strings rather than null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(photocd_message(byPath.get()), "");
  EXPECT_STREQ(photocd_warning(byPath.get()), "");
}

// The header's fields as the fixture writer stored them.
TEST(CApiOpen, HeaderFacts) {
  const std::vector<uint8_t> file = readFile(kData + "/real-header-only.pcd");
  std::vector<uint8_t> padded = file;
  // The added bytes are zeros, 786432 in all with the header, so there is room for Base but no
  // code table for 4Base.
  padded.resize(0xC0000);  // long enough for the levels the header promises up to Base
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), padded.data(), padded.size()), PHOTOCD_OK) << photocd_message(image.get());
  photocd_info info;
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.rotation, 1);
  // The stored level is what the header names, the highest level what the bytes can give; a file
  // cut short makes them differ.
  EXPECT_EQ(info.stored_level, PHOTOCD_LEVEL_16BASE);
  EXPECT_EQ(info.highest_level, PHOTOCD_LEVEL_BASE);  // the file holds no coded level
  EXPECT_EQ(info.compression_class, 1);
  // The two bounds lie a little over nine days apart, so this pins the date but not the hour.
  EXPECT_GT(info.created, 993000000u);  // 2001-06-27
  EXPECT_LT(info.created, 993800000u);
  EXPECT_EQ(info.version_minor, 6);
  EXPECT_GT(std::strlen(info.scanner_vendor), 0u);
  // A missing higher level is a warning, not a failure: the open above still returned PHOTOCD_OK.
  EXPECT_STREQ(photocd_warning(image.get()),
               "4base is cut off: the file ends before its code table and the picture is shown at base");
}

struct Failure {
  const char* name;
  int status;
  const char* words;  // in the handle's message
};

// Every failed open gives its own status and says why in words.
TEST(CApiOpen, FailuresSayWhy) {
  const std::vector<uint8_t> pac = readFile(kHires);
  const std::vector<uint8_t> text = {'p', 'l', 'y', '\n', 'f', 'o', 'r', 'm', 'a', 't'};
  // Long enough to be recognised as a pac, yet far short of the 786432 bytes its picture needs.
  std::vector<uint8_t> shortPac(pac.begin(), pac.begin() + 5000);
  std::vector<uint8_t> emptyOverview(20000, 0);
  // Copies the seven letters without a terminator; all that follows stays zero, the thumbnail
  // count included.
  std::memcpy(emptyOverview.data(), "PCD_OPA", 7);
  const struct {
    Failure expect;
    const std::vector<uint8_t>* bytes;
    int failFrom;
  } memoryCases[] = {
      {{"text", PHOTOCD_ERROR_NOT_PHOTO_CD, "not an image pac"}, &text, -1},
      {{"empty", PHOTOCD_ERROR_NOT_PHOTO_CD, "not an image pac"}, &shortPac, -1},
      {{"cut", PHOTOCD_ERROR_TRUNCATED, "too short: the file ends at byte 5000, the image needs 786432"}, &shortPac, -1},
      {{"empty overview", PHOTOCD_ERROR_EMPTY_OVERVIEW, "counts no thumbnails"}, &emptyOverview, -1},
      {{"failing callback", PHOTOCD_ERROR_UNREADABLE, "the read callback failed"}, &pac, 0},
  };
  for (const auto& c : memoryCases) {
    Handle image = create();
    // A fresh context for each case, so the call count starts at 0 and failFrom 0 fails the very
    // first read.
    Bytes bytes{c.bytes, c.failFrom};
    // The row named "empty" is picked out by its name and declared 0 bytes long, though its vector
    // holds 5000. Renaming that row would turn it into the "cut" case.
    const uint64_t size = std::string(c.expect.name) == "empty" ? 0 : c.bytes->size();
    EXPECT_EQ(photocd_open_callbacks(image.get(), readBytes, size, &bytes), c.expect.status) << c.expect.name;
    // The words need only occur somewhere in the message here, while the path cases below compare
    // the whole message.
    EXPECT_NE(std::string(photocd_message(image.get())).find(c.expect.words), std::string::npos)
        << c.expect.name << ": " << photocd_message(image.get());
    photocd_info info;
    // A failed open leaves the handle without a picture, so asking for facts gives the not-open
    // status.
    EXPECT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_ERROR_NOT_OPEN) << c.expect.name;
  }
  const struct {
    Failure expect;
    std::string path;
  } pathCases[] = {
      {{"missing", PHOTOCD_ERROR_UNREADABLE, "unreadable: No such file or directory"}, kData + "/no-such.pcd"},
      {{"folder", PHOTOCD_ERROR_UNREADABLE, "a folder, not a file"}, kData},
  };
  for (const auto& c : pathCases) {
    Handle image = create();
    EXPECT_EQ(photocd_open_path(image.get(), c.path.c_str()), c.expect.status) << c.expect.name;
    EXPECT_STREQ(photocd_message(image.get()), c.expect.words) << c.expect.name;
  }
}

// A read whose bytes fail part way: its status and words, and the same again next time.
TEST(CApiOpen, ReadFailureIsReported) {
  const std::vector<uint8_t> pac = readFile(kHires);
  Handle image = create();
  // The open may make at most 12 reads. If it came to need more, the assertion on the open would
  // fail before any row is read.
  Bytes bytes{&pac, 12};  // the open's reads pass, the level's fail
  ASSERT_EQ(photocd_open_callbacks(image.get(), readBytes, pac.size(), &bytes), PHOTOCD_OK);
  std::vector<uint8_t> rows(size_t{2048} * 3 * 3072);
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, 2048 * 3};
  // The call count is not reset between attempts, so the callback goes on failing and the second
  // read must report the same as the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(photocd_read_image(image.get(), rows.data(), &layout), PHOTOCD_ERROR_UNREADABLE);
    EXPECT_STREQ(photocd_message(image.get()), "the read callback failed");
  }
}

// Bad arguments: a status and words, never a crash; a later good call clears the words.
TEST(CApiOpen, BadArguments) {
  EXPECT_EQ(photocd_open_path(nullptr, "x"), PHOTOCD_ERROR_ARGUMENT);
  // Without a handle there is nowhere to keep words, so the status alone tells of the error and
  // the message is an empty string.
  EXPECT_STREQ(photocd_message(nullptr), "");
  photocd_destroy(nullptr);
  Handle image = create();
  EXPECT_EQ(photocd_open_path(image.get(), nullptr), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_open_memory(image.get(), nullptr, 10), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_open_callbacks(image.get(), nullptr, 10, nullptr), PHOTOCD_ERROR_ARGUMENT);
  // Settings are checked even with no file open, so a bad value gives the argument status, not the
  // not-open one.
  EXPECT_EQ(photocd_set_level(image.get(), 5), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_set_level(image.get(), -1), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_set_highlights(image.get(), 3), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_select_thumbnail(image.get(), 0), PHOTOCD_ERROR_NOT_OPEN);
  // Far smaller than a row of the picture, which is enough because each read given it must be
  // refused before writing.
  uint8_t pixel[8];
  const photocd_layout rgb{PHOTOCD_RGB, 8, 0, 3};
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, pixel, &rgb), PHOTOCD_ERROR_NOT_OPEN);

  ASSERT_EQ(photocd_open_path(image.get(), kHires.c_str()), PHOTOCD_OK);
  EXPECT_STREQ(photocd_message(image.get()), "");
  EXPECT_EQ(photocd_get_info(image.get(), nullptr), PHOTOCD_ERROR_ARGUMENT);
  // The same call gave the not-open status before the open; now a file is open, but it is a pac
  // and has no thumbnails.
  EXPECT_EQ(photocd_select_thumbnail(image.get(), 0), PHOTOCD_ERROR_NO_THUMBNAIL);
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, pixel, nullptr), PHOTOCD_ERROR_ARGUMENT);
  // The first layout has a bad channel order, the second a bad depth. Their strides are ample, so
  // the stride cannot be the reason for the refusal.
  for (const photocd_layout& bad : {photocd_layout{3, 8, 0, 1 << 20}, photocd_layout{PHOTOCD_RGB, 12, 0, 1 << 20}}) {
    EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, pixel, &bad), PHOTOCD_ERROR_ARGUMENT);
  }
  std::vector<uint8_t> row(2048 * 3);
  const photocd_layout full{PHOTOCD_RGB, 8, 0, row.size()};
  const photocd_layout shortStride{PHOTOCD_RGB, 8, 0, row.size() - 1};
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, row.data(), &shortStride), PHOTOCD_ERROR_BUFFER);
  EXPECT_STREQ(photocd_message(image.get()), "a row takes 6144 bytes, the stride is 6143");
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, nullptr, &full), PHOTOCD_ERROR_BUFFER);
  // Two rows at this stride span SIZE_MAX / 2 + 6144 bytes, while the buffer holds one row.
  // Accepting it would put the second row far outside.
  const photocd_layout huge{PHOTOCD_RGB, 8, 0, SIZE_MAX / 2};
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 2, row.data(), &huge), PHOTOCD_ERROR_BUFFER);
  // In turn: a start just past the last row, 3071; no rows; a range running one row over; and 1 +
  // UINT32_MAX, which wraps to 0 in 32 bits and would slip past a check on the plain sum.
  for (const auto& [first, count] : {std::pair{3072u, 1u}, std::pair{0u, 0u}, std::pair{3071u, 2u}, std::pair{1u, UINT32_MAX}}) {
    EXPECT_EQ(photocd_read_rows(image.get(), first, count, row.data(), &full), PHOTOCD_ERROR_ROWS) << first << "+" << count;
  }
  EXPECT_EQ(photocd_read_rows(image.get(), 3071, 1, row.data(), &full), PHOTOCD_OK);
  EXPECT_STREQ(photocd_message(image.get()), "");
  // Closing drops the file but not the handle, which still answers calls and is destroyed later.
  photocd_close(image.get());
  EXPECT_EQ(photocd_read_rows(image.get(), 0, 1, row.data(), &full), PHOTOCD_ERROR_NOT_OPEN);
}

// One fixed text for each status, none shared.
TEST(CApiOpen, OneTextPerStatus) {
  std::set<std::string> texts;
  // Relies on the statuses running without gaps from 0 to PHOTOCD_ERROR_NO_PICTURE; a status added
  // after that one needs this bound and the count below moved.
  for (int status = PHOTOCD_OK; status <= PHOTOCD_ERROR_NO_PICTURE; ++status) texts.insert(photocd_status_text(status));
  // The set drops duplicates, so two statuses sharing a text would make it smaller than the number
  // of statuses.
  EXPECT_EQ(texts.size(), size_t{PHOTOCD_ERROR_NO_PICTURE + 1});
  EXPECT_STREQ(photocd_status_text(99), "unknown status");
  EXPECT_STREQ(photocd_status_text(-1), "unknown status");
  EXPECT_STREQ(photocd_version(), "1.1.0");
}

}  // namespace
}  // namespace photocd::test
