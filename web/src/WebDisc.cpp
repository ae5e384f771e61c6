// The C library over the page's files: the worker's script holds the user's file objects by
// number and reads them piece by piece (FileReaderSync over Blob.slice), so that a disc image
// of any size is never copied whole into memory. The library's callbacks call into it.
#include <emscripten.h>

#include <cstdint>

#include "photocd.h"

// Copies length bytes of file `file` from offset on into buffer: 0, or non-zero when the
// file cannot be read.
EM_JS(int, web_read_file, (int file, double offset, void* buffer, size_t length), {
  return Module["readFile"](file, offset, buffer, length);
});
// The number of the file that the name (as a disc image's sheet gives it, beside the sheet)
// stands for, and its size in *size; -1 when the user gave no such file.
EM_JS(int, web_find_file, (const char* name, double* size), {
  const found = Module["findFile"](UTF8ToString(name));
  if (found === null) return -1;
  HEAPF64[size >> 3] = found.size;
  return found.file;
});

namespace {

int readFile(void* context, uint64_t offset, void* buffer, size_t length) {
  return web_read_file(static_cast<int>(reinterpret_cast<intptr_t>(context)), static_cast<double>(offset), buffer,
                       length);
}

photocd_file fileNumbered(int file, double size) {
  return photocd_file{&readFile, static_cast<uint64_t>(size), reinterpret_cast<void*>(static_cast<intptr_t>(file))};
}

int openNamed(void*, const char* name, photocd_file* file) {
  double size = 0;
  const int found = web_find_file(name, &size);
  if (found < 0) return 1;
  *file = fileNumbered(found, size);
  return 0;
}

}  // namespace

extern "C" {

// The disc image (or sheet) that file `file` of size bytes holds, known by name.
EMSCRIPTEN_KEEPALIVE int web_open_disc(photocd_disc* disc, const char* name, int file, double size) {
  const photocd_file image = fileNumbered(file, size);
  return photocd_disc_open_callbacks(disc, name, &image, &openNamed, nullptr);
}

// The image pac that file `file` of size bytes holds.
EMSCRIPTEN_KEEPALIVE int web_open_pac(photocd_image* image, int file, double size) {
  return photocd_open_callbacks(image, &readFile, static_cast<uint64_t>(size),
                                reinterpret_cast<void*>(static_cast<intptr_t>(file)));
}

}  // extern "C"
