// The C API's statuses for the decoder core's errors.
#pragma once

#include "pcd/Error.h"
#include "photocd.h"

namespace photocd {

photocd_status statusOf(pcd::Error error);

}  // namespace photocd
