/*
 * Checks a bitmap header against the one layout the host can use and hands out the image's size; a
 * refusal comes back as text and leaves the caller's width and height untouched.
 */
#include "ModuleBitmapHeader.h"

std::string takeModuleHeader(const BITMAPINFOHEADER& header, uint32_t& width, uint32_t& height) {
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
      header.biBitCount != 24 || header.biCompression != BI_RGB)
    return "the module's bitmap header is not a 24-bit uncompressed one";
  // A negative height would be a top-down DIB.
  if (header.biWidth < 1 || header.biHeight < 1)
    return "the module reports an image of " + std::to_string(header.biWidth) + " x " +
           std::to_string(header.biHeight) + " pixels";
  // Both are at least 1 here, so the casts keep their values.
  width = static_cast<uint32_t>(header.biWidth);
  height = static_cast<uint32_t>(header.biHeight);
  return {};
}
