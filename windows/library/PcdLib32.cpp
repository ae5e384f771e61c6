// PCDLIB32.dll: the Photo CD access library. Five operations, exported by ordinal only,
// over the portable decoder; each open image has its own file, decoder and lock.
#include <new>
#include <string>

#include "Diagnostics.h"
#include "BufferPool.h"
#include "OpenImages.h"
#include "ReadWords.h"
#include "PcdLib.h"
#include "Reasons.h"
#include "Settings.h"
#include "ThreadReason.h"
#include "ThreadTurns.h"

namespace {

// The pool outlives every image, which hands its memory back when it goes.
BufferPool bufferPool;
OpenImages openImages;

PcdStatus status(pcd::Error error) { return static_cast<PcdStatus>(error); }

// No exception may leave the library: whatever escapes becomes a failure status.
template <typename Operation>
PcdStatus guarded(Operation operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return status(pcd::Error::OutOfMemory);
  } catch (...) {
    return status(pcd::Error::Unreadable);
  }
}

// Opens and reads leave the calling thread a reason for every failure, if only the status's.
template <typename Operation>
PcdStatus reported(Operation operation) {
  clearLastReason();
  const PcdStatus result = guarded(operation);
  if (result != 0 && !hasLastReason()) setLastReason(pcd::errorText(static_cast<pcd::Error>(result)));
  return result;
}

void relayProgress(void* context, uint32_t done, uint32_t total) {
  const auto* image = static_cast<const OpenImage*>(context);
  image->relay(static_cast<int32_t>(done), static_cast<int32_t>(total), image->relayValue);
}

}  // namespace

PcdStatus __cdecl PcdLibOpen(const char* fileName, PcdImageHandle* image) {
  const std::vector<uint8_t> turns = takeThumbnailTurns();
  return reported([&] {
    if (!image) return status(pcd::Error::BadHandle);
    pcd::Settings settings;
    RejectedSetting rejected;
    if (const pcd::Error error = readSettings(settings, rejected); error != pcd::Error::Ok) {
      reportBadSetting(rejected.variable, rejected.value);
      return status(error);
    }
    auto opened = std::make_shared<OpenImage>();
    pcd::Error error = opened->file.open(fileName);
    if (error == pcd::Error::Ok) error = opened->image.open(opened->file, settings.level, settings.rendering, bufferPool, settings.colour);
    if (error == pcd::Error::Ok && !turns.empty()) error = opened->image.turnThumbnails(turns.data(), turns.size());
    if (error != pcd::Error::Ok) {
      reportOpenFailure(error, opened->file, settings.level);
      return status(error);
    }
    reportWarnings(opened->image);
    *image = openImages.add(std::move(opened));
    return status(pcd::Error::Ok);
  });
}

void __cdecl PcdLibClose(PcdImageHandle image) {
  guarded([&] {
    if (std::shared_ptr<OpenImage> closing = openImages.remove(image)) {
      // Waits for a read in progress on another thread; the last owner frees the image.
      std::lock_guard<std::mutex> guard(closing->lock);
      closing->image.close();
    }
    return status(pcd::Error::Ok);
  });
}

PcdStatus __cdecl PcdLibSize(PcdImageHandle image, PcdRect* size) {
  return guarded([&] {
    const std::shared_ptr<OpenImage> open = openImages.find(image);
    if (!open || !size) return status(pcd::Error::BadHandle);
    std::lock_guard<std::mutex> guard(open->lock);
    size->top = 0;
    size->left = 0;
    size->bottom = static_cast<int16_t>(open->image.height());
    size->right = static_cast<int16_t>(open->image.width());
    return status(pcd::Error::Ok);
  });
}

PcdStatus __cdecl PcdLibProgress(PcdImageHandle image, PcdProgressRelay relay, uint32_t value) {
  return guarded([&] {
    const std::shared_ptr<OpenImage> open = openImages.find(image);
    if (!open) return status(pcd::Error::BadHandle);
    std::lock_guard<std::mutex> guard(open->lock);
    open->relay = relay;
    open->relayValue = value;
    return status(pcd::Error::Ok);
  });
}

namespace {

// Both depths' reads: the same rectangle rules, progress relay and reasons.
PcdStatus readRectangle(PcdImageHandle image, const PcdRect* rect, void* buffer, uint32_t lineBytes,
                        pcd::Depth depth) {
  return reported([&] {
    const std::shared_ptr<OpenImage> open = openImages.find(image);
    if (!open) return status(pcd::Error::BadHandle);
    if (!rect) return status(pcd::Error::BadRect);
    std::lock_guard<std::mutex> guard(open->lock);
    pcd::Progress progress;
    if (open->relay) {
      progress.report = relayProgress;
      progress.context = open.get();
    }
    const pcd::Rect area{rect->top, rect->left, rect->bottom, rect->right};
    // Both reads hand the rows as a DIB holds them: bottom-up, B, G, R.
    const pcd::Error error =
        open->image.read(area, pcd::dibLayout(depth), static_cast<uint8_t*>(buffer), lineBytes, progress);
    if (error != pcd::Error::Ok) {
      reportReadFailure(error, open->file);
      return status(error);
    }
    reportWarnings(open->image);
    return status(pcd::Error::Ok);
  });
}

}  // namespace

PcdStatus __cdecl PcdLibRead(PcdImageHandle image, const PcdRect* rect, void* buffer, uint32_t lineBytes) {
  return readRectangle(image, rect, buffer, lineBytes, pcd::Depth::Bytes);
}

PcdStatus __cdecl PcdLibReadWords(PcdImageHandle image, const PcdRect* rect, void* buffer, uint32_t lineBytes) {
  return readRectangle(image, rect, buffer, lineBytes, pcd::Depth::Words);
}

uint32_t __cdecl PcdLibOpenImageCount() { return static_cast<uint32_t>(openImages.count()); }
