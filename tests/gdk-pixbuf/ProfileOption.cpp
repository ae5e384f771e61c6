// profile_option FILE: loads FILE through gdk-pixbuf (the loaders cache that
// GDK_PIXBUF_MODULE_FILE names) and checks that its "icc-profile" option holds libphotocd's
// profile of the default space, as colour-managed viewers read it. Exit status 0 when it does.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>

#include "photocd.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: profile_option FILE\n");
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(argv[1], &error);
  if (pixbuf == nullptr) {
    std::fprintf(stderr, "profile_option: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  const gchar* option = gdk_pixbuf_get_option(pixbuf, "icc-profile");
  gsize size = 0;
  guchar* profile = option != nullptr ? g_base64_decode(option, &size) : nullptr;

  photocd_image* image = photocd_create();
  const void* want = nullptr;
  size_t wantSize = 0;
  const bool same = image != nullptr && photocd_get_icc_profile(image, &want, &wantSize) == PHOTOCD_OK &&
                    profile != nullptr && size == wantSize && std::memcmp(profile, want, size) == 0;
  if (!same) {
    std::fprintf(stderr, "profile_option: %s\n",
                 option == nullptr ? "no icc-profile option" : "the icc-profile option is not the library's profile");
  }
  photocd_destroy(image);
  g_free(profile);
  g_object_unref(pixbuf);
  return same ? 0 : 1;
}
