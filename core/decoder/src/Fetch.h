// The one way the decoder reads file bytes: the range is checked against the file length
// first, so a source is never asked for bytes past its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"

namespace pcd {

inline Error fetch(ByteSource& source, uint64_t fileSize, uint64_t offset, void* dst, size_t n) {
  if (offset > fileSize || n > fileSize - offset) return Error::Truncated;
  if (n == 0) return Error::Ok;
  return source.read(offset, dst, n) ? Error::Ok : Error::Unreadable;
}

}  // namespace pcd
