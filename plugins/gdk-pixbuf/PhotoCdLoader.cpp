// The gdk-pixbuf loader module for Photo CD files, over libphotocd. The file arrives in
// pieces: its first sectors tell an image pac or an overview from anything else, which is
// refused at once, and what a read of the size the caller asks for needs is all that is kept,
// never more than the most the header allows (photocd_probe), the rest let go by. An image pac
// is decoded as one upright RGB picture at the smallest level that covers that size (the
// loader scales it to the size), its highest level otherwise, with its sRGB profile, as soon
// as those bytes are in where they are the stored levels'; a disc's overview as the contact
// sheet of its thumbnails. What the reader warns of is the pixbuf's "photocd-warning" option.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "photocd.h"

namespace {

struct Load {
  GdkPixbufModuleSizeFunc sizeFunc = nullptr;
  GdkPixbufModulePreparedFunc preparedFunc = nullptr;
  GdkPixbufModuleUpdatedFunc updatedFunc = nullptr;
  gpointer userData = nullptr;
  std::vector<guchar> bytes;        // the file's first bytes, up to wanted
  uint64_t wanted = PHOTOCD_PROBE_BYTES;
  bool probed = false;
  photocd_file_start start{};
  int level = PHOTOCD_LEVEL_16BASE;  // the level the size asks for, once probed
  bool done = false;                 // decoded, or the size alone wanted: the rest is let go
};

gboolean noMemory(GError** error) {
  g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Photo CD: out of memory");
  return FALSE;
}

gboolean fail(GError** error, photocd_image* image, int status) {
  g_set_error(error, GDK_PIXBUF_ERROR,
              status == PHOTOCD_ERROR_NOT_PHOTO_CD ? GDK_PIXBUF_ERROR_UNKNOWN_TYPE : GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
              "Photo CD: %s", photocd_message(image)[0] ? photocd_message(image) : photocd_status_text(status));
  photocd_destroy(image);
  return FALSE;
}

gpointer beginLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                   GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
  auto* load = new Load;
  load->sizeFunc = sizeFunc;
  load->preparedFunc = preparedFunc;
  load->updatedFunc = updatedFunc;
  load->userData = userData;
  return load;
}

// The rows' ICC profile as the pixbuf's "icc-profile" option (base64), where colour-managed
// viewers look for it, as gdk-pixbuf's own loaders leave it.
void attachProfile(GdkPixbuf* pixbuf, photocd_image* image) {
  const void* profile = nullptr;
  size_t size = 0;
  if (photocd_get_icc_profile(image, &profile, &size) != PHOTOCD_OK) return;
  gchar* encoded = g_base64_encode(static_cast<const guchar*>(profile), size);
  gdk_pixbuf_set_option(pixbuf, "icc-profile", encoded);
  g_free(encoded);
}

// The size the caller asks for, of a picture of width x height: false when it wants the size
// alone.
bool askSize(Load& load, int& width, int& height) {
  if (load.sizeFunc != nullptr) load.sizeFunc(&width, &height, load.userData);
  return width > 0 && height > 0;
}

// The picture at the level the size asks for, handed on as prepared and then updated whole.
// whole: the bytes are the whole file (up to what the header allows), so that what the reader
// warns of holds for the file and not for the part kept.
gboolean decode(Load& load, bool whole, GError** error) {
  load.done = true;
  photocd_image* image = photocd_create();
  if (image == nullptr) return noMemory(error);
  photocd_info info;
  int status = photocd_open_memory(image, load.bytes.data(), load.bytes.size());
  if (status == PHOTOCD_OK) status = photocd_get_info(image, &info);
  if (status != PHOTOCD_OK) return fail(error, image, status);
  if (!load.probed || load.start.overview) {
    // The size is known only now.
    int width = static_cast<int>(info.width), height = static_cast<int>(info.height);
    if (!askSize(load, width, height)) {
      photocd_destroy(image);
      return TRUE;
    }
    status = photocd_level_covering(image, static_cast<uint32_t>(width), static_cast<uint32_t>(height), &load.level);
  }
  if (status == PHOTOCD_OK) status = photocd_set_level(image, load.level);
  if (status == PHOTOCD_OK) status = photocd_get_info(image, &info);
  if (status != PHOTOCD_OK) return fail(error, image, status);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, static_cast<int>(info.width), static_cast<int>(info.height));
  if (pixbuf == nullptr) {
    photocd_destroy(image);
    return noMemory(error);
  }
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf))};
  status = photocd_read_image(image, gdk_pixbuf_get_pixels(pixbuf), &layout);
  if (status != PHOTOCD_OK) {
    g_object_unref(pixbuf);
    return fail(error, image, status);
  }
  attachProfile(pixbuf, image);
  if (const char* warning = photocd_warning(image); whole && warning[0]) {
    gdk_pixbuf_set_option(pixbuf, "photocd-warning", warning);
  }
  photocd_destroy(image);
  if (load.preparedFunc != nullptr) load.preparedFunc(pixbuf, nullptr, load.userData);
  if (load.updatedFunc != nullptr) {
    load.updatedFunc(pixbuf, 0, 0, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), load.userData);
  }
  g_object_unref(pixbuf);
  // Nothing more is kept.
  std::vector<guchar>().swap(load.bytes);
  return TRUE;
}

// Once the header is in: what the read of the size asked for needs. False with the error set
// for a file that is no Photo CD's; the size alone wanted ends the load.
gboolean probe(Load& load, GError** error) {
  const int status = photocd_probe(load.bytes.data(), load.bytes.size(), &load.start);
  if (status == PHOTOCD_ERROR_TRUNCATED) return TRUE;  // more bytes to come, or the end
  if (status != PHOTOCD_OK) {
    g_set_error(error, GDK_PIXBUF_ERROR,
                status == PHOTOCD_ERROR_NOT_PHOTO_CD ? GDK_PIXBUF_ERROR_UNKNOWN_TYPE : GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
                "Photo CD: %s", status == PHOTOCD_ERROR_NOT_PHOTO_CD ? "neither an image pac nor a disc's overview"
                                                                      : photocd_status_text(status));
    return FALSE;
  }
  load.probed = true;
  load.wanted = load.start.most_bytes;
  if (load.start.overview) return TRUE;
  int width = static_cast<int>(load.start.width), height = static_cast<int>(load.start.height);
  if (!askSize(load, width, height)) {
    load.done = true;
    std::vector<guchar>().swap(load.bytes);
    return TRUE;
  }
  uint64_t needed = 0;
  photocd_probe_level(&load.start, static_cast<uint32_t>(width), static_cast<uint32_t>(height), &load.level, &needed);
  load.wanted = needed;
  return TRUE;
}

gboolean loadIncrement(gpointer context, const guchar* data, guint size, GError** error) {
  Load& load = *static_cast<Load*>(context);
  while (size > 0 && !load.done) {
    const auto room = static_cast<guint>(std::min<uint64_t>(load.wanted - load.bytes.size(), size));
    if (room == 0) break;  // all a read can use is in: the rest is let go
    try {
      load.bytes.insert(load.bytes.end(), data, data + room);
    } catch (const std::bad_alloc&) {
      return noMemory(error);
    }
    data += room;
    size -= room;
    if (!load.probed) {
      if (!probe(load, error)) return FALSE;
      continue;
    }
    // The stored levels are all a picture up to Base needs; the coded levels and an overview
    // read to the file's end, which only stop_load tells.
    if (load.bytes.size() == load.wanted && !load.start.overview && load.level <= PHOTOCD_LEVEL_BASE) {
      return decode(load, load.wanted >= load.start.most_bytes, error);
    }
  }
  return TRUE;
}

gboolean stopLoad(gpointer context, GError** error) {
  auto* load = static_cast<Load*>(context);
  const gboolean decoded = load->done || decode(*load, true, error);
  delete load;
  return decoded;
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
  module->begin_load = beginLoad;
  module->stop_load = stopLoad;
  module->load_increment = loadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
  // An image pac has its signature at byte 2048: a pattern of that many bytes that do not
  // matter, then the signature; an overview has its own at byte 0.
  static const std::string pacPrefix = std::string(2048, 'x') + "PCD_IPI";
  static const std::string pacMask = std::string(2048, 'x') + std::string(7, ' ');
  static GdkPixbufModulePattern signature[] = {{const_cast<gchar*>(pacPrefix.c_str()), const_cast<gchar*>(pacMask.c_str()), 100},
                                               {const_cast<gchar*>("PCD_OPA"), nullptr, 100},
                                               {nullptr, nullptr, 0}};
  static const gchar* mimeTypes[] = {"image/x-photo-cd", nullptr};
  static const gchar* extensions[] = {"pcd", nullptr};
  info->name = const_cast<gchar*>("photocd");
  info->signature = signature;
  info->description = const_cast<gchar*>("Photo CD image pac");
  info->mime_types = const_cast<gchar**>(mimeTypes);
  info->extensions = const_cast<gchar**>(extensions);
  info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
}

}  // extern "C"
