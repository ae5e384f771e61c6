// Columns of a plane as lines, for the turned pictures' row pairs (PresentedRows.h).
#pragma once

#include <cstdint>

namespace pcd {

// Columns [first, first + count) of a plane `width` wide and `height` high, as lines `height`
// long: line c gets column first + c. count and height are multiples of 16.
void gatherColumns(const uint8_t* plane, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                   uint8_t* lines);

}  // namespace pcd
