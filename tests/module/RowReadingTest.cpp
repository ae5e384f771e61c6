// PXDLread_rows: the rectangle handed to the library, the progress registration, the relay's
// percentages and the read's status.
#include <gtest/gtest.h>

#include <vector>

#include "ModuleFixture.h"

namespace {

struct CallbackCall {
  uint32_t valueA;
  int32_t percent;
  uint32_t valueB;
};
// The callback is a plain function pointer and can't carry a test object, so its calls are
// collected here. SetUp empties the list for each test.
std::vector<CallbackCall> callbackCalls;

// The result depends on the percentage, for example 1033 for 33, so a test can tell that this very
// value travelled back through the relay.
int32_t __stdcall recordingCallback(uint32_t valueA, int32_t percent, uint32_t valueB) {
  callbackCalls.push_back({valueA, percent, valueB});
  return 1000 + percent;
}

// The two values differ, so a relay that swapped or dropped one of them would be noticed.
ProgressRecord progressRecord() {
  ProgressRecord progress{};
  progress.callback = recordingCallback;
  progress.callbackValueA = 0xAAAA0001;
  progress.callbackValueB = 0xBBBB0002;
  return progress;
}

}  // namespace

// Each test starts with one open image, which is why the recorded calls begin with kOpen and a
// first read without registration is at index 1.
class RowReadingTest : public ModuleTest {
 protected:
  void SetUp() override {
    // The base must run first: it binds the exports that openImage calls and restarts the script,
    // so the open is recorded in the fresh list.
    ModuleTest::SetUp();
    callbackCalls.clear();
    handle_ = openImage();
  }
  void TearDown() override { pcd.close_image(handle_); }

  // The rectangle of the last read the library saw.
  PcdRect lastReadRect() {
    for (auto call = calls().rbegin(); call != calls().rend(); ++call)
      if (call->kind == Kind::kRead) return call->rect;
    ADD_FAILURE() << "no read";
    return {};
  }

  HGLOBAL handle_ = nullptr;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(4096);
};

// The library's rectangle has 16-bit fields, and these cases pin down how wider arguments are cut
// to fit. Bottom is top plus the row count; left is offsetBytes / 3 and right is lineBytes / 3 -
// 1, so 2304 bytes give 767. A line of 0xFFFFFFFF bytes gives 0x55555554, whose low half is 21844.
// Row 0x12345 with count 0x10002 keeps 0x2345 and ends at 0x2347. A line shorter than one pixel
// gives right -1, and an offset moves left without moving right.
TEST_F(RowReadingTest, RectangleFromRowPositionAndLine) {
  const struct {
    int32_t currentRow;
    uint32_t rowCount;
    uint32_t lineBytes;
    uint32_t offsetBytes;
    PcdRect expected;
  } cases[] = {
      {0, 16, 2304, 0, {0, 0, 16, 767}},
      {100, 1, 2304, 0, {100, 0, 101, 767}},
      {65535, 1, 2304, 0, {-1, 0, 0, 767}},
      {0x12345, 0x10002, 30, 0, {0x2345, 0, 0x2347, 9}},
      {0, 1, 0xFFFFFFFF, 0, {0, 0, 1, 21844}},
      {0, 1, 0, 0, {0, 0, 1, -1}},
      {0, 1, 2, 0, {0, 0, 1, -1}},
      {0, 1, 2304, 5, {0, 1, 1, 767}},
      {0, 1, 2304, 0xFFFFFFFF, {0, 21845, 1, 767}},
      {-5, 3, 2304, 0, {-5, 0, -2, 767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.currentRow << " count " << c.rowCount
                                    << " line " << c.lineBytes << " offset " << c.offsetBytes);
    ASSERT_EQ(pcd.set_row(handle_, c.currentRow), 1);
    ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), c.rowCount, c.lineBytes, c.offsetBytes, nullptr), 1);
    const PcdRect rect = lastReadRect();
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
    EXPECT_EQ(rect.right, c.expected.right);
  }
}

TEST_F(RowReadingTest, ReadPassesImageBufferAndLineAndKeepsTheRowPosition) {
  pcd.set_row(handle_, 7);
  // A record without a callback counts as no progress request, so no kProgress call is expected
  // between the open and the read.
  ProgressRecord progress{};  // no callback
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 2, 2304, 0, &progress), 1);
  ASSERT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kRead}));
  // calls() returns a new vector, so the entry is copied instead of referenced.
  const ScriptedCall read = calls()[1];
  EXPECT_EQ(read.args[0], 0x1000u);
  EXPECT_EQ(read.args[2], reinterpret_cast<uintptr_t>(buffer_.data()));
  EXPECT_EQ(read.args[3], 2304u);
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 2, 2304, 0, &progress), 1);
  EXPECT_EQ(lastReadRect().top, 7) << "a read does not move the row position";
}

// Registration comes before the read and is repeated for the second read, although the record is
// the same.
TEST_F(RowReadingTest, CallbackIsRegisteredOnEveryReadAndGetsPercentages) {
  ProgressRecord progress = progressRecord();
  script().reportCount = 3;
  script().reports[0] = {0, 3};
  script().reports[1] = {1, 3};
  script().reports[2] = {3, 3};
  for (int read = 0; read < 2; ++read)
    ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &progress), 1);

  const std::vector<int32_t> expectedKinds = {Kind::kOpen,  Kind::kProgress, Kind::kRead,
                                              Kind::kRelay, Kind::kRelay,    Kind::kRelay,
                                              Kind::kProgress, Kind::kRead,  Kind::kRelay,
                                              Kind::kRelay, Kind::kRelay};
  EXPECT_EQ(callKinds(), expectedKinds);
  const ScriptedCall registration = calls()[1];
  EXPECT_EQ(registration.args[0], 0x1000u);
  // The library is given the record's own address, so the record has to stay alive for as long as
  // the relay may report.
  EXPECT_EQ(registration.args[2], reinterpret_cast<uintptr_t>(&progress));

  ASSERT_EQ(callbackCalls.size(), 6u);
  const int32_t percents[] = {0, 33, 100};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(callbackCalls[i].valueA, 0xAAAA0001u);
    EXPECT_EQ(callbackCalls[i].percent, percents[i % 3]);
    EXPECT_EQ(callbackCalls[i].valueB, 0xBBBB0002u);
    // Relay entries sit at indexes 3 to 5 and 8 to 10, because the second registration and read
    // lie between them. For i = 3 the index is 3 + 3 + 2 = 8.
    EXPECT_EQ(calls()[3 + i + (i / 3) * 2].relayResult, 1000 + percents[i % 3])
        << "the callback's result goes back to the library unchanged";
  }
}

// Both numbers are cut to signed 16 bits before done * 100 / total is taken, truncating toward
// zero. So 50000 of 60000 becomes -15536 of -5536, which gives 280, and 1 of 65539 becomes 1 of 3,
// which gives 33. A total that is zero after the cut, such as 0x10000, yields 0 instead of a
// division. The last case, 3276800, shows that the result itself is not cut to 16 bits.
TEST_F(RowReadingTest, RelayPercentages) {
  const struct {
    int32_t done;
    int32_t total;
    int32_t percent;
  } cases[] = {
      {1, 3, 33},    {2, 3, 66},          {3, 3, 100},      {-1, 3, -33},
      {100, 7, 1428}, {50000, 60000, 280}, {1, 65539, 33},   {0x10001, 4, 25},
      {5, 0, 0},     {5, 0x10000, 0},     {-32768, -1, 3276800},
  };
  script().reportCount = sizeof cases / sizeof cases[0];
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    script().reports[i] = {cases[i].done, cases[i].total};
  ProgressRecord progress = progressRecord();
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &progress), 1);
  ASSERT_EQ(callbackCalls.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < callbackCalls.size(); ++i)
    EXPECT_EQ(callbackCalls[i].percent, cases[i].percent)
        << cases[i].done << " of " << cases[i].total;
}

// The first read has a report scripted but no relay to receive it, so nothing is relayed. After
// one registration, a read with an empty record still reports through the earlier record, which
// makes two callback calls in all.
TEST_F(RowReadingTest, NoCallbackRegistersNothingAndEarlierRelayStays) {
  script().reportCount = 1;
  script().reports[0] = {1, 2};
  ProgressRecord none{};
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &none), 1);
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kRead}));

  ProgressRecord progress = progressRecord();
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &progress), 1);
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &none), 1);
  EXPECT_EQ(callbackCalls.size(), 2u) << "the library keeps reporting to the earlier relay";
  EXPECT_EQ(callKinds().back(), Kind::kRelay);
}

// The relay looks up the callback in the record at the time of each report, not at registration,
// so clearing the field takes effect at once.
TEST_F(RowReadingTest, RelayLeftRegisteredSkipsACallbackClearedSince) {
  script().reportCount = 2;
  script().reports[0] = {1, 2};
  script().reports[1] = {2, 2};
  ProgressRecord progress = progressRecord();
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &progress), 1);
  ASSERT_EQ(callbackCalls.size(), 2u);

  // The library still holds the relay and this record's address; the callback is gone.
  progress.callback = nullptr;
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, &progress), 1);
  EXPECT_EQ(callbackCalls.size(), 2u);
  const std::vector<int32_t> kinds = callKinds();
  // Guards the step back of three entries from the end below.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(kinds.end() - 3, kinds.end()),
            (std::vector<int32_t>{Kind::kRead, Kind::kRelay, Kind::kRelay}))
      << "nothing registered, and the library reports to the relay it holds";
  const std::vector<ScriptedCall> recorded = calls();
  for (size_t i = recorded.size() - 2; i < recorded.size(); ++i)
    EXPECT_EQ(recorded[i].relayResult, 0) << "the relay answers 0 without a callback";
}

// A null record behaves like a record without a callback.
TEST_F(RowReadingTest, NoProgressRecordMeansNoRegistration) {
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, nullptr), 1);
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kRead}));
}

// A nonzero library status becomes result 0 and the read error text. The failure must leave the
// handle usable: its lock is released and row 9 is still the position for the next read.
TEST_F(RowReadingTest, FailedReadReportsTheReadError) {
  script().readStatus = 3;
  const int32_t rowBefore = 9;
  pcd.set_row(handle_, rowBefore);
  EXPECT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, nullptr), 0);
  EXPECT_EQ(errorText(), "Error reading from file.");
  EXPECT_EQ(GlobalFlags(handle_) & GMEM_LOCKCOUNT, 0u) << "the record is unlocked";
  script().readStatus = 0;
  ASSERT_EQ(pcd.read_rows(handle_, buffer_.data(), 1, 2304, 0, nullptr), 1);
  EXPECT_EQ(lastReadRect().top, rowBefore);
  EXPECT_EQ(errorText(), "Error reading from file.") << "success does not clear the error";
}
