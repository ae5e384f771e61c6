// Every operation that takes an image handle, through the whole chain, given handles a
// host should not pass: 0, a value never issued, a freed handle (none of which can be
// locked), and the handle of a record whose library image was closed by close_keep, which
// makes the module hand our library image handle 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "Chain.h"
#include "LibraryFixture.h"

namespace {

const char kBadHandle[] = "Invalid image handle.";
const char kOpenFailed[] = "Cannot open file.";
const char kReadFailed[] = "Error reading from file.";

int32_t __stdcall ignoreProgress(uint32_t, int32_t, uint32_t) { return 1; }

enum class Kind { Zero, NeverIssued, Freed, KeptClosed };

// What a call on a kept-closed record leaves behind besides its result.
enum class Effect { None, Header, Reopened, Freed };

struct Operation {
  const char* name;
  std::function<int32_t(HGLOBAL)> call;
  int32_t keptClosedResult;
  const char* keptClosedError;  // the text after the call: the earlier failure when it succeeds
  Effect keptClosedEffect;
};

}  // namespace

class HandlesTest : public ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    path_ = writePac("handles.pcd", markerPicture(768, 512), 0);
  }

  // A fresh handle of the kind for each call, so that no allocation in between can hand a
  // freed handle's value out again.
  HGLOBAL make(Kind kind) {
    HGLOBAL handle = nullptr;
    switch (kind) {
      case Kind::Zero: return nullptr;
      case Kind::NeverIssued: handle = reinterpret_cast<HGLOBAL>(0x13572468); break;
      case Kind::Freed:
        EXPECT_EQ(pcd.init_image(path_.c_str(), &handle, 0, 0, 0, 0), 1);
        EXPECT_EQ(pcd.close_image(handle), 1);
        break;
      case Kind::KeptClosed:
        EXPECT_EQ(pcd.init_image(path_.c_str(), &handle, 0, 0, 0, 0), 1);
        EXPECT_EQ(pcd.close_keep(handle), 1);
        return handle;
    }
    EXPECT_EQ(GlobalLock(handle), nullptr) << "a handle that cannot be locked";
    return handle;
  }

  std::string path_;
};

TEST_F(HandlesTest, EveryOperationAnswersAsItsContractSays) {
  ImageInfo info;
  std::vector<uint8_t> rows(2304 * 4);
  ProgressRecord progress{};
  progress.callback = ignoreProgress;
  const Operation operations[] = {
      {"open", [&](HGLOBAL h) { return pcd.open(h, 0); }, 1, kOpenFailed, Effect::Reopened},
      {"close_keep", [&](HGLOBAL h) { return pcd.close_keep(h); }, 1, kOpenFailed, Effect::None},
      {"close_image", [&](HGLOBAL h) { return pcd.close_image(h); }, 1, kOpenFailed, Effect::Freed},
      {"img_name", [&](HGLOBAL h) { return pcd.img_name(h, 0); }, 1, kOpenFailed, Effect::None},
      {"set_row", [&](HGLOBAL h) { return pcd.set_row(h, 3); }, 1, kOpenFailed, Effect::None},
      {"buildDIBhead", [&](HGLOBAL h) { return pcd.buildDIBhead(h, &info); }, 1, kOpenFailed, Effect::Header},
      {"read_rows", [&](HGLOBAL h) { return pcd.read_rows(h, rows.data(), 4, 2304, 0, &progress); }, 0, kReadFailed,
       Effect::None},
  };
  const std::pair<const char*, Kind> kinds[] = {{"zero", Kind::Zero},
                                                {"never issued", Kind::NeverIssued},
                                                {"freed", Kind::Freed},
                                                {"kept closed", Kind::KeptClosed}};
  for (const auto& [kindName, kind] : kinds) {
    for (const Operation& operation : operations) {
      SCOPED_TRACE(std::string(operation.name) + " with a " + kindName + " handle");
      const HGLOBAL handle = make(kind);
      // A different failure first, so that the call's own text is seen replacing it.
      HGLOBAL none = nullptr;
      ASSERT_EQ(pcd.init_image("missing.pcd", &none, 0, 0, 0, 0), 0);
      memset(&info, 0xA5, sizeof info);
      std::fill(rows.begin(), rows.end(), 0xA5);

      const int32_t result = operation.call(handle);
      const bool keptClosed = kind == Kind::KeptClosed;
      EXPECT_EQ(result, keptClosed ? operation.keptClosedResult : 8);
      EXPECT_EQ(errorText(), keptClosed ? operation.keptClosedError : kBadHandle);
      EXPECT_EQ(std::count(rows.begin(), rows.end(), 0xA5), static_cast<ptrdiff_t>(rows.size())) << "rows untouched";

      const Effect effect = keptClosed ? operation.keptClosedEffect : Effect::None;
      if (effect == Effect::Header) {
        // The library knows no image 0: its size call fails and the header says 0 x 0.
        EXPECT_EQ(info.bitmapHeader->biWidth, 0);
        EXPECT_EQ(info.bitmapHeader->biHeight, 0);
        EXPECT_EQ(info.bitmapHeader->biBitCount, 24);
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
        freeHeader(info);
      } else {
        EXPECT_EQ(info.bitmapHeader, reinterpret_cast<BITMAPINFOHEADER*>(0xA5A5A5A5)) << "info untouched";
      }

      EXPECT_EQ(openImages(), effect == Effect::Reopened ? 1u : 0u);
      if (effect == Effect::Reopened) {
        EXPECT_EQ(pcd.read_rows(handle, rows.data(), 4, 2304, 0, &progress), 1) << "the reopened image reads";
      }
      if (effect == Effect::Freed) {
        EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE)) << "the record is freed";
      } else if (keptClosed) {
        EXPECT_EQ(pcd.close_image(handle), 1);
      }
      EXPECT_EQ(openImages(), 0u);
    }
  }
}
