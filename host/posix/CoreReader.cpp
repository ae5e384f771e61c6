/*
 * Names the libraries built in and makes image sources with the settings last presented.
 */
#include "CoreReader.h"

#include <cstdio>

#include <jpeglib.h>
#include <libdeflate.h>

#include "CoreImage.h"

std::string CoreReader::version() const {
  // The number packs three parts: 2001005 gives 2, 2001 % 1000 = 1 and 5, so "2.1.5".
  return std::string("decoder: built in; libdeflate ") + LIBDEFLATE_VERSION_STRING + ", libjpeg-turbo " +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER / 1000000) + "." +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000) + "." +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER % 1000);
}

// The source copies settings_, so a later present() does not change it.
std::unique_ptr<ImageSource> CoreReader::newImageSource(pcd::Depth depth) {
  return std::make_unique<CoreImage>(settings_, depth, pcd::heapMemory());
}
