// The gdk-pixbuf loader module for Photo CD files, over libphotocd. The file arrives in
// pieces and is decoded once whole: an image pac as one upright RGB picture at the smallest
// level that covers the size the caller asks for (the loader scales it to that size), its
// highest level otherwise, with its sRGB profile; a disc's overview as the contact sheet of
// its thumbnails.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <string>

#include "photocd.h"

namespace {

constexpr int kNotPhotoCd = PHOTOCD_ERROR_NOT_PHOTO_CD;

struct Load {
  GdkPixbufModuleSizeFunc sizeFunc;
  GdkPixbufModulePreparedFunc preparedFunc;
  GdkPixbufModuleUpdatedFunc updatedFunc;
  gpointer userData;
  GByteArray* bytes;
};

gboolean fail(GError** error, photocd_image* image, int status) {
  g_set_error(error, GDK_PIXBUF_ERROR,
              status == kNotPhotoCd ? GDK_PIXBUF_ERROR_UNKNOWN_TYPE : GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "Photo CD: %s",
              photocd_message(image)[0] ? photocd_message(image) : photocd_status_text(status));
  photocd_destroy(image);
  return FALSE;
}

gpointer beginLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                   GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
  return new Load{sizeFunc, preparedFunc, updatedFunc, userData, g_byte_array_new()};
}

gboolean loadIncrement(gpointer context, const guchar* data, guint size, GError**) {
  g_byte_array_append(static_cast<Load*>(context)->bytes, data, size);
  return TRUE;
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

// The picture at the level the size asks for, handed on as prepared and then updated whole.
gboolean decode(Load& load, GError** error) {
  photocd_image* image = photocd_create();
  if (image == nullptr) {
    g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Photo CD: out of memory");
    return FALSE;
  }
  photocd_info info;
  int status = photocd_open_memory(image, load.bytes->data, load.bytes->len);
  if (status == PHOTOCD_OK) status = photocd_get_info(image, &info);
  if (status != PHOTOCD_OK) return fail(error, image, status);
  int width = static_cast<int>(info.width), height = static_cast<int>(info.height);
  if (load.sizeFunc != nullptr) {
    load.sizeFunc(&width, &height, load.userData);
    if (width <= 0 || height <= 0) {  // the caller wanted the size alone
      photocd_destroy(image);
      return TRUE;
    }
  }
  int level;
  status = photocd_level_covering(image, static_cast<uint32_t>(width), static_cast<uint32_t>(height), &level);
  if (status == PHOTOCD_OK) status = photocd_set_level(image, level);
  if (status == PHOTOCD_OK) status = photocd_get_info(image, &info);
  if (status != PHOTOCD_OK) return fail(error, image, status);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, static_cast<int>(info.width), static_cast<int>(info.height));
  if (pixbuf == nullptr) {
    photocd_destroy(image);
    g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Photo CD: out of memory");
    return FALSE;
  }
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf))};
  status = photocd_read_image(image, gdk_pixbuf_get_pixels(pixbuf), &layout);
  if (status != PHOTOCD_OK) {
    g_object_unref(pixbuf);
    return fail(error, image, status);
  }
  attachProfile(pixbuf, image);
  photocd_destroy(image);
  if (load.preparedFunc != nullptr) load.preparedFunc(pixbuf, nullptr, load.userData);
  if (load.updatedFunc != nullptr) {
    load.updatedFunc(pixbuf, 0, 0, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), load.userData);
  }
  g_object_unref(pixbuf);
  return TRUE;
}

gboolean stopLoad(gpointer context, GError** error) {
  auto* load = static_cast<Load*>(context);
  const gboolean decoded = decode(*load, error);
  g_byte_array_unref(load->bytes);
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
