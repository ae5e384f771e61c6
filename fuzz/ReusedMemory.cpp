/*
 * Hands every caller in the process the same memory object.
 */
#include "ReusedMemory.h"

namespace pcd::fuzz {

ReusedMemory& reusedMemory() {
  // Constructed on the first call only, with 128 * 1,048,576 = 134,217,728.
  static ReusedMemory memory(128u << 20);
  return memory;
}

}  // namespace pcd::fuzz
