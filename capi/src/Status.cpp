/*
 * Translates failures for C callers in two separate steps: the core's error to a status, and a
 * status to a fixed English text. Several statuses, such as the cancelled and disc ones, have a
 * text here but no core error that maps to them.
 */
#include "Status.h"

namespace photocd {

// The switch has no default, so a compiler that warns of unhandled enumerators points out a new
// Error that lacks a status. The mapping cannot be reversed: NotImagePac and OverviewFile share
// one status.
photocd_status statusOf(pcd::Error error) {
  switch (error) {
    case pcd::Error::Ok: return PHOTOCD_OK;
    case pcd::Error::NotImagePac:
    case pcd::Error::OverviewFile: return PHOTOCD_ERROR_NOT_PHOTO_CD;
    case pcd::Error::Truncated: return PHOTOCD_ERROR_TRUNCATED;
    case pcd::Error::Unreadable: return PHOTOCD_ERROR_UNREADABLE;
    case pcd::Error::BadRect: return PHOTOCD_ERROR_ROWS;
    case pcd::Error::BadBuffer: return PHOTOCD_ERROR_BUFFER;
    case pcd::Error::OutOfMemory: return PHOTOCD_ERROR_NO_MEMORY;
    case pcd::Error::BadHandle: return PHOTOCD_ERROR_NOT_OPEN;
    case pcd::Error::BadSetting: return PHOTOCD_ERROR_ARGUMENT;
    case pcd::Error::EmptyOverview: return PHOTOCD_ERROR_EMPTY_OVERVIEW;
  }
  // Reached only by a value that none of the cases names.
  return PHOTOCD_ERROR_UNREADABLE;
}

}  // namespace photocd

// Takes a plain int, so any number may come in; the result is never null, and being a string
// literal it needs no freeing.
extern "C" const char* photocd_status_text(int status) {
  switch (status) {
    case PHOTOCD_OK: return "success";
    case PHOTOCD_ERROR_ARGUMENT: return "invalid argument";
    case PHOTOCD_ERROR_NOT_OPEN: return "no file is open";
    case PHOTOCD_ERROR_UNREADABLE: return "the file cannot be read";
    case PHOTOCD_ERROR_NOT_PHOTO_CD: return "not a Photo CD image pac or overview";
    case PHOTOCD_ERROR_TRUNCATED: return "the file is too short";
    case PHOTOCD_ERROR_EMPTY_OVERVIEW: return "an overview that counts no thumbnails";
    case PHOTOCD_ERROR_NO_MEMORY: return "out of memory";
    case PHOTOCD_ERROR_ROWS: return "rows outside the picture";
    case PHOTOCD_ERROR_BUFFER: return "no buffer, or its stride is shorter than a row";
    case PHOTOCD_ERROR_CANCELLED: return "cancelled";
    case PHOTOCD_ERROR_NO_THUMBNAIL: return "no such thumbnail";
    case PHOTOCD_ERROR_NOT_DISC: return "not a folder of image pacs or a disc image";
    case PHOTOCD_ERROR_BAD_DISC: return "the disc image cannot be read";
    case PHOTOCD_ERROR_NO_PICTURE: return "no such picture on the disc";
    case PHOTOCD_ERROR_SMALL_BUFFER: return "the buffer is smaller than the rows";
    default: break;
  }
  return "unknown status";
}
