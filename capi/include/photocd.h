/* photocd.h: read Photo CD image pacs and disc overviews from C, from their files or from a
   disc's folder or disc image.

   Use:
     photocd_image* image = photocd_create();
     if (photocd_open_path(image, "IMG0001.PCD") == PHOTOCD_OK) {
       photocd_info info;
       photocd_get_info(image, &info);
       photocd_layout layout = {PHOTOCD_RGB, 8, 0, info.width * 3};
       uint8_t* pixels = malloc((size_t)info.height * layout.stride);
       if (photocd_read_image(image, pixels, &layout) != PHOTOCD_OK)
         fprintf(stderr, "%s\n", photocd_message(image));
     } else {
       fprintf(stderr, "%s\n", photocd_message(image));
     }
     photocd_destroy(image);

   The picture is presented at the highest level the file offers, upright, with the light
   above reference white kept (rolled off below the top instead of clipped), in sRGB, unless
   the setters below choose otherwise; they may be called before or after an open, and apply
   from the next read on.

   Threads: a handle is used by one thread at a time (calls on one handle must not overlap);
   distinct handles are independent and may be used from different threads at once.
   photocd_status_text and photocd_version may be called from any thread at any time. A disc
   (photocd_disc, below) follows the same rules, and an image opened from it is a handle of
   its own: used on any thread, closed before or after the disc. The
   callbacks (read, progress) are called on the thread of the call that uses them, during it.

   Every function that can fail returns a status, PHOTOCD_OK (0) or one of the errors
   below; each error has one fixed text (photocd_status_text), and the handle keeps the
   details of its last failure (photocd_message). No function aborts or throws on bad input:
   a damaged or hostile file gives an error. */
#ifndef PHOTOCD_H
#define PHOTOCD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PHOTOCD_API __attribute__((visibility("default")))
#else
#define PHOTOCD_API
#endif

/* The library's version, MAJOR.MINOR.PATCH; the soname carries MAJOR. */
#define PHOTOCD_VERSION_MAJOR 1
#define PHOTOCD_VERSION_MINOR 2
#define PHOTOCD_VERSION_PATCH 0
PHOTOCD_API const char* photocd_version(void);

typedef enum photocd_status {
  PHOTOCD_OK = 0,
  PHOTOCD_ERROR_ARGUMENT = 1,        /* a null pointer or a value out of its range */
  PHOTOCD_ERROR_NOT_OPEN = 2,        /* the handle holds no open file */
  PHOTOCD_ERROR_UNREADABLE = 3,      /* the file cannot be opened or read */
  PHOTOCD_ERROR_NOT_PHOTO_CD = 4,    /* neither an image pac nor a disc's overview */
  PHOTOCD_ERROR_TRUNCATED = 5,       /* shorter than its header or the level needs */
  PHOTOCD_ERROR_EMPTY_OVERVIEW = 6,  /* an overview whose header counts no thumbnail */
  PHOTOCD_ERROR_NO_MEMORY = 7,       /* the level's working memory cannot be had */
  PHOTOCD_ERROR_ROWS = 8,            /* rows outside the picture, or none */
  PHOTOCD_ERROR_BUFFER = 9,          /* no buffer, or a stride too short for a row */
  PHOTOCD_ERROR_CANCELLED = 10,      /* the progress callback asked to stop */
  PHOTOCD_ERROR_NO_THUMBNAIL = 11,   /* no thumbnail of that number in the overview */
  PHOTOCD_ERROR_NOT_DISC = 12,       /* neither a folder of image pacs nor a disc image (1.1) */
  PHOTOCD_ERROR_BAD_DISC = 13,       /* a disc image whose sheet, layout or tree cannot be read (1.1) */
  PHOTOCD_ERROR_NO_PICTURE = 14,     /* no picture of that name or number on the disc (1.1) */
  PHOTOCD_ERROR_SMALL_BUFFER = 15    /* a buffer smaller than the rows a read writes (1.2) */
} photocd_status;

/* The fixed English text of a status; never null ("unknown status" for other values). */
PHOTOCD_API const char* photocd_status_text(int status);

/* The resolution levels, from the smallest; each is twice the one before in both directions.
   The first three are stored in every image pac, the coded two where the file offers them. */
typedef enum photocd_level {
  PHOTOCD_LEVEL_BASE16 = 0, /* 192 x 128 */
  PHOTOCD_LEVEL_BASE4 = 1,  /* 384 x 256 */
  PHOTOCD_LEVEL_BASE = 2,   /* 768 x 512 */
  PHOTOCD_LEVEL_4BASE = 3,  /* 1536 x 1024 */
  PHOTOCD_LEVEL_16BASE = 4  /* 3072 x 2048 */
} photocd_level;

/* The light above reference white, which a Photo CD stores up to about twice white. */
typedef enum photocd_highlights {
  PHOTOCD_HIGHLIGHTS_KEEP = 0, /* up to 200 of 255 as published, then rolled off smoothly to the top */
  PHOTOCD_HIGHLIGHTS_CLIP = 1, /* the published decode, clipped at the top */
  PHOTOCD_HIGHLIGHTS_FULL = 2  /* the whole range scaled linearly (darker, for editing) */
} photocd_highlights;

/* The rows' colour space (since 1.1). The wider spaces are for 16-bit samples: at 8 bits their
   steps are coarser than sRGB's. */
typedef enum photocd_colour_space {
  PHOTOCD_COLOUR_SRGB = 0,      /* sRGB (IEC 61966-2-1) */
  PHOTOCD_COLOUR_ADOBE_RGB = 1, /* Adobe RGB (1998) */
  PHOTOCD_COLOUR_PROPHOTO = 2,  /* ProPhoto RGB's primaries and transfer (ROMM RGB, ISO 22028-2, with D50) */
  PHOTOCD_COLOUR_LINEAR = 3     /* the scan's own linear light (BT.709's primaries, sRGB's): white 1 */
} photocd_colour_space;

/* The rows' white (since 1.1): the scan's own, or D50 (prints' and ICC's) through the Bradford
   adaptation, the space's primaries adapted with the picture so that it holds the same colours. */
typedef enum photocd_white {
  PHOTOCD_WHITE_D65 = 0,
  PHOTOCD_WHITE_D50 = 1
} photocd_white;

typedef struct photocd_image photocd_image;

/* A closed handle with the default settings; null only when out of memory. */
PHOTOCD_API photocd_image* photocd_create(void);
/* Closes the handle's file and frees it; null is ignored. */
PHOTOCD_API void photocd_destroy(photocd_image* image);

/* Each open first closes what the handle held. The file is read as it is needed, and never
   written. */
PHOTOCD_API int photocd_open_path(photocd_image* image, const char* path);
/* The caller keeps the size bytes at data unchanged until the handle is closed or reopened. */
PHOTOCD_API int photocd_open_memory(photocd_image* image, const void* data, size_t size);
/* A file of size bytes read through read(), which copies length bytes from offset on into
   buffer and returns 0, or non-zero when it cannot; offset + length never passes size.
   context is handed to read() as it is, and must stay valid until the handle is closed or
   reopened. */
typedef int (*photocd_read_fn)(void* context, uint64_t offset, void* buffer, size_t length);
PHOTOCD_API int photocd_open_callbacks(photocd_image* image, photocd_read_fn read, uint64_t size, void* context);
/* Closes the file; the settings stay. */
PHOTOCD_API void photocd_close(photocd_image* image);

/* The level asked for (default PHOTOCD_LEVEL_16BASE): the highest level at or below it that
   the file offers is presented. */
PHOTOCD_API int photocd_set_level(photocd_image* image, int level);
PHOTOCD_API int photocd_set_highlights(photocd_image* image, int highlights);
/* Since 1.1: the rows' colour space and white, converted colorimetrically from the scan's
   light before any clip (so a wide space keeps the saturated colours sRGB clips), and the
   exposure, from -3 to +3 EV: the scan's linear light times 2^exposure before the rendering.
   Default: sRGB, D65, 0. */
PHOTOCD_API int photocd_set_colour(photocd_image* image, int space, int white, double exposure);
/* Since 1.1: the ICC profile of the space and white set, a version 4 display profile of a few
   hundred bytes built by LittleCMS, the same bytes pcd2bmp embeds: at *data, size bytes,
   valid until the next call on the handle. Open or not. */
PHOTOCD_API int photocd_get_icc_profile(photocd_image* image, const void** data, size_t* size);
/* The smallest level the file offers whose picture, as the orientation setting presents it,
   is at least width x height: what a thumbnail or a preview of that size reads; the highest
   level the file offers when none is. An overview's: PHOTOCD_LEVEL_BASE16. */
PHOTOCD_API int photocd_level_covering(photocd_image* image, uint32_t width, uint32_t height, int* level);
/* Non-zero (the default): the picture is turned upright as the header says; zero: rows as
   stored, always landscape. */
PHOTOCD_API int photocd_set_orientation(photocd_image* image, int upright);
/* Since 1.2: turned clockwise from as stored by degrees, 0, 90, 180 or 270, instead of as the
   header says, for a disc whose lab set the code wrongly (an overview's thumbnails all turned
   by it); PHOTOCD_ROTATE_AUTO (the default) leaves it to the orientation setting. A setting:
   it stays across opens. */
#define PHOTOCD_ROTATE_AUTO (-1)
PHOTOCD_API int photocd_set_rotation(photocd_image* image, int degrees);
/* For an overview: -1 (the default) presents the contact sheet of all its thumbnails,
   0 .. thumbnails - 1 one thumbnail, 192 x 128. PHOTOCD_ERROR_NO_THUMBNAIL for another
   number, or for any but -1 when the file is an image pac. */
PHOTOCD_API int photocd_select_thumbnail(photocd_image* image, int index);

/* Since 1.2: an overview records no orientation of its own, and shows its thumbnails as
   scanned, landscape. rotations[k] (a code as photocd_info's rotation, 0 to 3) turns thumbnail
   k upright as its picture is turned, in the contact sheet and alone; those past count stay
   as stored. A quarter turn anywhere makes every cell of the sheet square, which changes its
   size and columns. For the open file: each open forgets them, an image pac ignores them, and
   so does the orientation setting's zero. The disc's overview opened by
   photocd_disc_open_picture or photocd_open_path_on_disc has them set already. */
PHOTOCD_API int photocd_set_thumbnail_rotations(photocd_image* image, const int* rotations, size_t count);

/* Called during a read with (rows done, rows of the read): 0 first and the total last, and
   in between at most about once per 1 % of the work (on several threads, as often as the
   reading thread gets to run beside its helpers). A non-zero return stops the read, which
   then gives PHOTOCD_ERROR_CANCELLED; the handle stays usable. fn null: no progress. */
typedef int (*photocd_progress_fn)(void* context, uint32_t done, uint32_t total);
PHOTOCD_API int photocd_set_progress(photocd_image* image, photocd_progress_fn fn, void* context);

/* What the header says, and what the handle presents. */
typedef struct photocd_info {
  uint32_t width, height;  /* of the picture as read, in pixels */
  int level;               /* the level presented (an overview: PHOTOCD_LEVEL_BASE16) */
  int highest_level;       /* the highest level the file offers */
  int stored_level;        /* the highest level the header names; -1 for its code 3, which has no meaning */
  int rotation;            /* 0 upright as stored, 1 to be turned 90 degrees counter-clockwise, 2 180, 3 90 clockwise */
  int compression_class;   /* 1 35 mm film and prints, 2 large format, 3 text and graphics, 4 high dynamic range */
  int medium;              /* 0 colour negative, 1 reversal, 2 colour hard copy, 3 thermal hard copy,
                              4 black-and-white negative, 5 reversal, 6 hard copy, 7 internegative, 8 synthetic */
  int version_major, version_minor; /* of the format, as the header holds it */
  uint32_t created, modified;       /* seconds since 1970-01-01 UTC; 0 when the header holds none */
  char product_type[21];            /* ASCII, NUL-terminated, padding removed */
  char scanner_vendor[21];
  char scanner_product[17];
  int thumbnails;          /* an overview: the thumbnails it holds; an image pac: 0 */
  int thumbnail;           /* the thumbnail presented, or -1 */
} photocd_info;
/* An overview's header fields are zero, but for thumbnails. */
PHOTOCD_API int photocd_get_info(photocd_image* image, photocd_info* info);
/* Since 1.2: the facts of the scan that an image pac's header holds, by index from 0, each
   with the name and the value that pcd2bmp --info --json gives it ("scanner_serial", "436";
   numbers and truths as their JSON text: "11.48", "true"), every one the header has: the
   scanner's vendor, product, firmware and serial, scan and modification times, film medium
   and product type, scene balance, photofinisher, copyright, versions and levels. The texts
   stay the handle's until its next open, close or destroy. PHOTOCD_ERROR_ARGUMENT past the
   last fact (an overview has none) or for a null pointer; PHOTOCD_ERROR_NOT_OPEN unopened. */
PHOTOCD_API int photocd_get_metadata(photocd_image* image, uint32_t index, const char** name, const char** value);

/* How rows land in the caller's buffer. Samples of 16 bits are native-endian, on a scale where
   65535 is 8 bits' 255; alpha is opaque. */
typedef enum photocd_channels {
  PHOTOCD_RGB = 0,
  PHOTOCD_BGR = 1,
  PHOTOCD_RGBA = 2
} photocd_channels;
typedef struct photocd_layout {
  int channels;    /* photocd_channels */
  int bits;        /* 8 or 16 a sample */
  int bottom_up;   /* zero: the first row asked for goes first in the buffer; non-zero: last */
  size_t stride;   /* bytes from the start of one row in the buffer to the next: at least a row */
} photocd_layout;

/* Since 1.2: the bytes a read of the whole picture in the layout writes into, from the
   buffer's start: (height - 1) * stride plus one row's pixels (height * stride always
   suffices). 0 when it cannot be said (no file open, a bad layout or a stride shorter than a
   row), with the reason in photocd_message. */
PHOTOCD_API size_t photocd_image_size(photocd_image* image, const photocd_layout* layout);

/* Rows first_row .. first_row + row_count - 1, counted from the top of the picture as
   presented, into row_count rows of the buffer, whose size is buffer_size bytes; nothing
   outside those rows' pixels is written. A buffer smaller than (row_count - 1) * stride plus
   one row's pixels gives PHOTOCD_ERROR_SMALL_BUFFER, and nothing is written. The first read
   decodes the level; later ones take their rows from it. Since 1.2. */
PHOTOCD_API int photocd_read_rows_sized(photocd_image* image, uint32_t first_row, uint32_t row_count, void* buffer,
                                        size_t buffer_size, const photocd_layout* layout);
/* All the picture's rows, into a buffer of buffer_size bytes (photocd_image_size says how
   many it takes). Since 1.2. */
PHOTOCD_API int photocd_read_image_sized(photocd_image* image, void* buffer, size_t buffer_size,
                                         const photocd_layout* layout);
/* As the two above, trusting the layout: the buffer must hold the rows it describes, which
   nothing checks. Kept for the programs built against 1.0 and 1.1. */
PHOTOCD_API int photocd_read_rows(photocd_image* image, uint32_t first_row, uint32_t row_count, void* buffer,
                                  const photocd_layout* layout);
PHOTOCD_API int photocd_read_image(photocd_image* image, void* buffer, const photocd_layout* layout);

/* Since 1.2: what a file's first bytes tell before the rest of it arrives, for a program that
   is handed a file in pieces and must not keep more of it than a read can use (a thumbnailer
   is handed every file a user downloads). */
#define PHOTOCD_PROBE_BYTES 4096 /* always enough to tell */
typedef struct photocd_file_start {
  int overview;             /* non-zero: a disc's overview; zero: an image pac */
  uint32_t width, height;   /* an image pac's picture, upright, at the highest level its header
                               names; an overview's: 0, known once its thumbnails are */
  int highest_level;        /* the highest level the header names (an overview: PHOTOCD_LEVEL_BASE16) */
  int rotation;             /* as photocd_info's */
  uint64_t most_bytes;      /* the most bytes of the file that any read uses: its header's
                               levels, or the thumbnails it counts; what follows is never read */
} photocd_file_start;
/* From the file's first size bytes: PHOTOCD_OK; PHOTOCD_ERROR_TRUNCATED while they are too few
   to tell; PHOTOCD_ERROR_NOT_PHOTO_CD for neither, told from the first 2055 bytes. */
PHOTOCD_API int photocd_probe(const void* start, size_t size, photocd_file_start* file);
/* The level photocd_level_covering would choose for width x height among the levels the header
   names, and the bytes from the file's start that presenting it needs: all three stored
   levels' (786432) up to Base, most_bytes for the coded levels and an overview. */
PHOTOCD_API int photocd_probe_level(const photocd_file_start* file, uint32_t width, uint32_t height, int* level,
                                    uint64_t* bytes);

/* Since 1.2: how many threads a read of a coded level (4Base, 16Base) may use, the calling
   thread among them: 1 decodes on the calling thread alone, 0 on as many as the machine has
   processors, n on at most n. The default is 0, for a viewer or a script that opens one
   picture at a time; a program that already reads one picture on each of its threads sets 1.
   The helpers come from one pool that the library keeps for the life of the process, shared
   by every handle, so that handles reading at once never run more threads than the machine
   has processors besides their own callers. The rows are the same bytes for any number. */
PHOTOCD_API int photocd_set_threads(photocd_image* image, unsigned threads);

/* The details of the handle's last failure, in words a user can act on ("too short: the file
   ends at byte 5000, the image needs 786432"), or "" after a call that succeeded. Valid until
   the next call on the handle. Null handle: "". */
PHOTOCD_API const char* photocd_message(const photocd_image* image);
/* What the reader warns of about the open file, or "": a level the header names that the file
   lacks, an overview short of its count, and once a read has decoded it, rows of a coded level
   that could not be decoded. Valid until the next call on the handle. */
PHOTOCD_API const char* photocd_warning(photocd_image* image);

/* Discs (since 1.1): a Photo CD's pictures listed from its folder or its disc image, and opened
   by name.

     photocd_disc* disc = photocd_disc_create();
     if (photocd_disc_open_path(disc, "wedding.cue") == PHOTOCD_OK) {
       for (uint32_t i = 0; i < photocd_disc_count(disc); ++i) {
         photocd_picture picture;
         photocd_disc_get_picture(disc, i, &picture);
         printf("%s, %llu bytes\n", picture.name, (unsigned long long)picture.size);
       }
       photocd_disc_open_picture(disc, "IMG0001.PCD", image);  (then read image as any other)
     }
     photocd_disc_destroy(disc);

   A disc is a folder or a disc image. A folder is its root (which holds PHOTO_CD), its
   PHOTO_CD folder or its IMAGES folder, each name in any letter case; its pictures are the
   .PCD files of IMAGES in name order, then the overview PHOTO_CD/OVERVIEW.PCD where there is
   one. Any other folder stands for the image pacs it holds (its .pcd files). A disc image is
   told by its content, whatever its name: an ISO image, raw sectors (a BIN or IMG of 2352,
   2448 or 2336 bytes a sector), a CUE sheet with the files it names beside it, a CloneCD
   sheet with its image; its pictures are those of its last session's tree, in the same
   order, read from the image itself: each raw sector's EDC is checked, and a failing one
   mended from its parity where it can be. */
typedef struct photocd_disc photocd_disc;

/* A closed disc; null only when out of memory. */
PHOTOCD_API photocd_disc* photocd_disc_create(void);
/* Frees the disc; images opened from it stay open. Null is ignored. */
PHOTOCD_API void photocd_disc_destroy(photocd_disc* disc);

/* Each open first closes what the disc held. */
PHOTOCD_API int photocd_disc_open_path(photocd_disc* disc, const char* path);
/* A disc image (ISO or raw sectors; a sheet names files that memory does not hold) of size
   bytes at data, which the caller keeps unchanged until the disc and every image opened from
   it are closed. */
PHOTOCD_API int photocd_disc_open_memory(photocd_disc* disc, const void* data, size_t size);

/* The pictures listed, the overview among them; 0 for a closed disc. */
PHOTOCD_API uint32_t photocd_disc_count(const photocd_disc* disc);

typedef struct photocd_picture {
  const char* name; /* "IMG0001.PCD", "OVERVIEW.PCD": as the folder or the image's tree spells it;
                       valid until the disc is reopened or destroyed */
  uint64_t size;    /* bytes */
  int overview;     /* non-zero for the disc's overview */
} photocd_picture;
/* Picture index, from 0. */
PHOTOCD_API int photocd_disc_get_picture(photocd_disc* disc, uint32_t index, photocd_picture* picture);

/* A picture's sectors in a disc image, each read and checked: what a read of the picture
   meets. A folder's pictures are files, whose damage the file system hides: all zero. */
typedef struct photocd_damage {
  uint32_t mended; /* failed their EDC and were mended from their parity */
  uint32_t lost;   /* damaged past mending (read as they are), or not in the image (read as zeros) */
  uint32_t form2;  /* of Mode 2 Form 2, which no image pac has: their first 2048 bytes read */
} photocd_damage;
/* Reads the whole picture from the image the first time it is asked for (about 6 MB for a
   16Base image pac). */
PHOTOCD_API int photocd_disc_check_picture(photocd_disc* disc, uint32_t index, photocd_damage* damage);

/* Opens the picture of that name (letter case aside; the first listed of the name) into image,
   as photocd_open_path would open its file: image's settings stay, its earlier file is
   closed, and the words of any failure are image's (photocd_message). A picture of a disc
   image is read from the image as the decoder asks for its bytes, and photocd_warning names
   the damaged sectors it met. The disc's overview has its thumbnails turned as the disc's
   pictures are turned (since 1.2; photocd_set_thumbnail_rotations). */
PHOTOCD_API int photocd_disc_open_picture(photocd_disc* disc, const char* name, photocd_image* image);

/* Since 1.2: as photocd_open_path; where the file is the overview of the disc whose folder
   holds it (PHOTO_CD/OVERVIEW.PCD), its thumbnails are turned as that disc's pictures are
   (photocd_set_thumbnail_rotations), as photocd_disc_open_picture turns them: for a program
   that is handed one file, which may be a disc's. */
PHOTOCD_API int photocd_open_path_on_disc(photocd_image* image, const char* path);

/* As photocd_message, of the disc's last failure ("wedding.cue: line 2: a TRACK line that is
   not TRACK nn MODE"); "" after a call that succeeded. Null disc: "". */
PHOTOCD_API const char* photocd_disc_message(const photocd_disc* disc);
/* What the disc warns of, or "", sentences joined by "; ": an image of a later session alone
   lacks the pictures of the sessions before ("IMG0001.PCD and OVERVIEW.PCD are not in this
   image (an earlier session's, or past its end)"), which are not listed; a damaged tree does
   not list pictures the disc counts ("IMG0002.PCD is missing from the disc's tree, whose
   folder is damaged: the overview has 2 thumbnails"); a sheet's file of audio cannot be
   read; a sheet says a track's mode wrongly. Valid until the disc is reopened or destroyed. */
PHOTOCD_API const char* photocd_disc_warning(const photocd_disc* disc);

#ifdef __cplusplus
}
#endif

#endif /* PHOTOCD_H */
