// The C entry points of discs: arguments checked, then handed to the disc; no exception passes
// out.
#include <new>

#include "Disc.h"
#include "Guarded.h"
#include "Handle.h"
#include "PathRules.h"
#include "PosixFolders.h"

using photocd::guarded;

extern "C" {

// Gives null when memory runs out; the calls below that read a disc answer null with an argument
// error, 0 or an empty string.
photocd_disc* photocd_disc_create(void) { return new (std::nothrow) photocd_disc; }

void photocd_disc_destroy(photocd_disc* disc) { delete disc; }

int photocd_disc_open_path(photocd_disc* disc, const char* path) {
  return guarded(disc, [&] {
    if (path == nullptr) return disc->fail(PHOTOCD_ERROR_ARGUMENT, "no path");
    return disc->openPath(path);
  });
}

int photocd_disc_open_memory(photocd_disc* disc, const void* data, size_t size) {
  return guarded(disc, [&] {
    // Null with size 0 is passed on as empty memory, for the disc reader to judge.
    if (data == nullptr && size != 0) return disc->fail(PHOTOCD_ERROR_ARGUMENT, "no data");
    return disc->openMemory(data, size);
  });
}

uint32_t photocd_disc_count(const photocd_disc* disc) { return disc == nullptr ? 0 : disc->count(); }

int photocd_disc_get_picture(photocd_disc* disc, uint32_t index, photocd_picture* picture) {
  return guarded(disc, [&] {
    if (picture == nullptr) return disc->fail(PHOTOCD_ERROR_ARGUMENT, "no picture to fill");
    return disc->getPicture(index, *picture);
  });
}

int photocd_disc_check_picture(photocd_disc* disc, uint32_t index, photocd_damage* damage) {
  return guarded(disc, [&] {
    if (damage == nullptr) return disc->fail(PHOTOCD_ERROR_ARGUMENT, "no damage to fill");
    return disc->checkPicture(index, *damage);
  });
}

int photocd_disc_open_picture(photocd_disc* disc, const char* name, photocd_image* image) {
  return guarded(disc, [&] {
    if (name == nullptr || image == nullptr) return disc->fail(PHOTOCD_ERROR_ARGUMENT, "no name or no image");
    // The inner guard belongs to the image, so memory running out while the picture opens is
    // recorded there and reaches the outer guard as a plain status.
    return guarded(image, [&] { return disc->openPicture(name, *image); });
  });
}

int photocd_open_path_on_disc(photocd_image* image, const char* path) {
  return guarded(image, [&] {
    if (path == nullptr) return image->fail(PHOTOCD_ERROR_ARGUMENT, "no path");
    const int status = image->openPath(path);
    // A picture or a failure is finished here; only an overview needs the rotations of its
    // neighbours.
    if (status != PHOTOCD_OK || !image->isOverview()) return status;
    // The overview stays open as it is when its folder is no disc's.
    const std::string file = path;
    const size_t name = nameStartOf(file, PosixFolders().pathRules());
    photocd_disc disc;
    // For pcd/overview.pcd the name starts at 4 and the folder is pcd/; a bare name starts at 0
    // and means the current folder. The disc may go afterwards, as the image keeps its own copy of
    // the turns.
    if (disc.openPath(name == 0 ? "." : file.substr(0, name)) == PHOTOCD_OK) disc.turnOverviewAt(file, *image);
    return image->succeed();
  });
}

const char* photocd_disc_message(const photocd_disc* disc) { return disc == nullptr ? "" : disc->message().c_str(); }

// Points into the disc's own string, so it holds until the disc is closed, reopened or destroyed.
const char* photocd_disc_warning(const photocd_disc* disc) { return disc == nullptr ? "" : disc->warning().c_str(); }

}  // extern "C"
