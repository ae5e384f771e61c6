// The fuzz targets' working memory, kept from one input to the next (pcd/ReusedMemory.h):
// enough for every block of a 16Base input and its checks.
#pragma once

#include "pcd/ReusedMemory.h"

namespace pcd::fuzz {

ReusedMemory& reusedMemory();

}  // namespace pcd::fuzz
