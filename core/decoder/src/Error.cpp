/*
 * Maps an Error value to a fixed English phrase through a single switch, keeping no state between
 * calls.
 */
#include "pcd/Error.h"

namespace pcd {

// The result points to a string literal, which lives as long as the program, so callers must not
// free it.
const char* errorText(Error error) {
  switch (error) {
    case Error::Ok: return "success";
    case Error::NotImagePac: return "not a Photo CD image pac (no PCD_IPI signature)";
    case Error::OverviewFile: return "a Photo CD overview file, not an image pac";
    case Error::Truncated: return "the file is shorter than the image data it must hold";
    case Error::Unreadable: return "the file could not be read";
    case Error::BadRect: return "the rectangle is empty or starts outside the image";
    case Error::BadBuffer: return "no buffer, or its lines cannot hold one pixel";
    case Error::OutOfMemory: return "not enough memory to decode the image";
    case Error::BadHandle: return "no such open image";
    case Error::BadSetting: return "a setting of the library has a value it does not know";
    case Error::EmptyOverview: return "an overview file that counts no thumbnails";
  }
  // Reached by a value that matches no case, such as an integer cast to Error; the switch has no
  // default label, so compilers can warn when a new enumerator lacks its text.
  return "unknown error";
}

}  // namespace pcd
