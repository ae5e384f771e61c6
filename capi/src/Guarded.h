// What every C entry point does around its work: no exception passes out.
#pragma once

#include <new>

#include "photocd.h"

namespace photocd {

// Runs body on the handle (an image or a disc), whose strings may fail to allocate, and
// turns that into a status.
template <typename Handle, typename Body>
int guarded(Handle* handle, Body&& body) {
  if (handle == nullptr) return PHOTOCD_ERROR_ARGUMENT;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    handle->fail(PHOTOCD_ERROR_NO_MEMORY, "");
    return PHOTOCD_ERROR_NO_MEMORY;
  }
}

}  // namespace photocd
