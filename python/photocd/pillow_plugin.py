"""Pillow's reader of Photo CD files over libphotocd: image pacs at the highest level they
offer (or the level draft() picks), upright, in mode RGB, sRGB with its ICC profile in
im.info["icc_profile"]; a disc's overview as the contact sheet of its thumbnails, each upright
as its picture where the overview is opened by its path in a disc's folder. What the reader
warns of is im.info["warning"], and a photocd.PhotoCdWarning once the picture is loaded."""

import datetime
import math
import sys
import warnings

from PIL import Image, ImageFile

from . import LEVELS, MEDIA, Error, Pac, PhotoCdWarning
from ._photocd import PROBE_BYTES, probe

# The library's status for a file that is not Photo CD: Pillow then asks its other readers.
_NOT_PHOTO_CD = 4
_TRUNCATED = 5
_RGBA = 2


def _accept(prefix):
    # An image pac's first sector starts with 32 bytes of 0xFF; an overview with its signature.
    return prefix[:16] == b"\xff" * 16 or prefix[:7] == b"PCD_OPA"


def _utc(seconds):
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc)


def _metadata(info):
    """The scan's facts for Image.info."""
    facts = {"level": LEVELS[info["level"]], "levels": LEVELS[:info["highest_level"] + 1]}
    if info["thumbnails"]:
        facts["thumbnails"] = info["thumbnails"]
        return facts
    facts["rotation"] = info["rotation"]
    facts["compression_class"] = info["compression_class"]
    medium = info["medium"]
    facts["medium"] = MEDIA[medium] if medium < len(MEDIA) else f"unknown ({medium})"
    facts["format_version"] = "%d.%d" % info["version"]
    for key in ("created", "modified"):
        if info[key]:
            facts[key] = _utc(info[key])
    for key in ("product_type", "scanner_vendor", "scanner_product"):
        if info[key]:
            facts[key] = info[key]
    return facts


class _OpenPac:
    """What Pillow takes for the file of a Pac opened elsewhere (a disc's picture): the decoder
    reads through the Pac, and Pillow's seeks and reads of the file find nothing."""

    def __init__(self, pac):
        self.pac = pac

    def read(self, size=-1):
        return b""

    def seek(self, offset, whence=0):
        return 0

    def tell(self):
        return 0


class PhotoCdImageFile(ImageFile.ImageFile):
    format = "PCD"
    format_description = "Photo CD image pac"

    def _open(self):
        if isinstance(self.fp, _OpenPac):
            self._pac = self.fp.pac
            self._present()
            return
        source = self.filename if isinstance(self.filename, (str, bytes)) and self.filename else None
        if source is None:
            source = self._read_what_a_read_uses()
        try:
            self._pac = Pac(source)
        except Error as error:
            if error.status == _NOT_PHOTO_CD:
                raise SyntaxError(str(error)) from error
            raise
        self._present()

    def _read_what_a_read_uses(self):
        """A file object's bytes, up to the most that its header lets any read use."""
        self.fp.seek(0)
        start = self.fp.read(PROBE_BYTES)
        try:
            facts = probe(start)
        except Error as error:
            if error.status == _NOT_PHOTO_CD:
                raise SyntaxError(str(error)) from error
            if error.status == _TRUNCATED:
                return start  # shorter than a header: the open says what it lacks
            raise
        return start + self.fp.read(facts["most_bytes"] - len(start))

    def _present(self):
        info = self._pac.info()
        self._info = info
        self.mode = "RGB"
        self._size = (info["width"], info["height"])
        self.info.update(_metadata(info))
        self.info["photocd"] = self._pac.metadata()
        self.info["icc_profile"] = self._pac.icc_profile()
        self._note_warning()
        self.tile = [("photocd", (0, 0) + self.size, 0, (self._pac,))]

    def _note_warning(self):
        text = str(self._pac.warning)
        if text:
            self.info["warning"] = text
        else:
            self.info.pop("warning", None)
        return text

    def load_end(self):
        """After the decode, which may meet damage the open did not: the warning as it stands."""
        text = self._note_warning()
        if text:
            warnings.warn(f"{self.filename or 'Photo CD'}: {text}", PhotoCdWarning, stacklevel=3)

    def draft(self, mode, size):
        """Picks the smallest level the file offers that covers size, upright; returns the
        mode and the whole picture's box at that level, or None when nothing can change."""
        if len(self.tile) != 1 or self.im is not None or size is None or self._info["thumbnails"]:
            return None
        self._pac.set_level(self._pac.level_covering(math.ceil(size[0]), math.ceil(size[1])))
        self._present()
        return self.mode, (0, 0) + self.size


def open_pac(pac, name):
    """A Pillow image of an open Pac, as Image.open gives one of a file called name."""
    return PhotoCdImageFile(_OpenPac(pac), name)


def _row_addresses(core):
    """The address of the array of row addresses of a Pillow RGB image, where Pillow gives it."""
    if core.mode != "RGB":
        return None
    return dict(getattr(core, "unsafe_ptrs", ())).get("image32") or None


class _PhotoCdDecoder(ImageFile.PyDecoder):
    _pulls_fd = True

    def decode(self, buffer):
        (pac,) = self.args
        # Pillow keeps RGB pixels in four bytes, R, G, B and a fourth: the library writes its
        # R, G, B, A rows straight into them where Pillow hands out its rows' addresses, and
        # otherwise into bytes that Pillow copies as they are.
        rows = _row_addresses(self.im)
        if rows is not None:
            pac.read_rows(rows, self.im.size[1], self.im.size[0] * 4, _RGBA, 8)
        else:
            self.set_as_raw(pac.read(_RGBA, 8), "RGBX")
        return -1, 0


def register():
    """Makes this plugin Pillow's reader of format PCD, for .pcd and image/x-photo-cd.

    Pillow imports its readers by module name the first time it looks past its common
    formats; this module is put under the name of the one for this format beforehand, so
    that no other reader registers for it later.
    """
    sys.modules.setdefault("PIL.PcdImagePlugin", sys.modules[__name__])
    Image.register_open(PhotoCdImageFile.format, PhotoCdImageFile, _accept)
    Image.register_decoder("photocd", _PhotoCdDecoder)
    Image.register_extension(PhotoCdImageFile.format, ".pcd")
    Image.register_mime(PhotoCdImageFile.format, "image/x-photo-cd")
