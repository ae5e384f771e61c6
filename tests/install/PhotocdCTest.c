/* A plain C program built against the installed libphotocd through pkg-config: it opens the
   image pac named and prints its size and the top-left pixel, or the reason it cannot. */
#include <photocd.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  photocd_image* image = photocd_create();
  photocd_info info;
  int status = photocd_open_path(image, argv[1]);
  if (status == PHOTOCD_OK) status = photocd_set_level(image, PHOTOCD_LEVEL_BASE);
  if (status == PHOTOCD_OK) status = photocd_get_info(image, &info);
  if (status != PHOTOCD_OK) {
    fprintf(stderr, "%s: %s (%s)\n", argv[1], photocd_status_text(status), photocd_message(image));
    photocd_destroy(image);
    return 1;
  }
  photocd_layout layout = {PHOTOCD_RGB, 8, 0, (size_t)info.width * 3};
  unsigned char* rows = malloc(layout.stride * info.height);
  status = rows ? photocd_read_image(image, rows, &layout) : PHOTOCD_ERROR_NO_MEMORY;
  if (status == PHOTOCD_OK) printf("%u x %u %u %u %u\n", info.width, info.height, rows[0], rows[1], rows[2]);
  free(rows);
  photocd_destroy(image);
  return status == PHOTOCD_OK ? 0 : 1;
}
