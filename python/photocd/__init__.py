"""Photo CD image pacs and disc overviews, and discs' pictures, through libphotocd.

    import photocd
    pixels = photocd.read("IMG0001.PCD", depth=16)       # numpy array, 2048 x 3072 x 3
    pac = photocd.Pac("IMG0001.PCD")                     # the same through one open file
    rows = pac.read(channels="RGB", depth=8)             # bytes; pac.warning, pac.info()
    from PIL import Image
    im = Image.open("IMG0001.PCD")                       # upright, RGB, the highest level
    for picture in photocd.disc("wedding.cue"):          # a disc's folder or disc image
        picture.image().save(picture.name + ".png")

Importing the package registers its Pillow plugin (when Pillow is installed), which reads
every .pcd file in place of any other reader of the format.
"""

import warnings

from ._photocd import Disc as _Disc
from ._photocd import Error, Pac, library_version

LEVELS = ("base16", "base4", "base", "4base", "16base")
HIGHLIGHTS = ("keep", "clip", "full")
COLOURS = ("srgb", "adobe-rgb", "prophoto", "linear")
WHITES = ("d65", "d50")
CHANNELS = ("RGB", "BGR", "RGBA")
MEDIA = ("colour negative", "colour reversal", "colour hard copy", "thermal hard copy",
         "black-and-white negative", "black-and-white reversal", "black-and-white hard copy",
         "internegative", "synthetic")


class PhotoCdWarning(UserWarning):
    """What the reader warns of in a picture it still reads: sectors of a disc image mended or
    lost, a damaged or cut coded level, a level the header names that the file lacks, an
    overview short of its count. Pillow images carry the text in im.info["warning"]."""


class _Text(str):
    """A warning's text, "" for none. Calling it gives the same text, as pac.warning() did."""

    def __call__(self):
        return str(self)


Pac.warning = property(lambda pac: _Text(pac._warning()),
                       doc='What the reader warns of about the open file, or "" (once read, of the rows it decoded).')


def _warn(text, stacklevel=3):
    if text:
        warnings.warn(str(text), PhotoCdWarning, stacklevel=stacklevel)


def level_number(level):
    """A level by name ("base16" ... "16base", "max") or number (0 ... 4)."""
    if isinstance(level, str):
        name = level.lower()
        if name == "max":
            return len(LEVELS) - 1
        if name in LEVELS:
            return LEVELS.index(name)
        raise ValueError(f"level {level!r}: one of {', '.join(LEVELS)}, max")
    if isinstance(level, int) and 0 <= level < len(LEVELS):
        return level
    raise ValueError(f"level {level!r}: one of {', '.join(LEVELS)}, max, or 0 to 4")


def _choice(value, names, what):
    if value in names:
        return names.index(value)
    raise ValueError(f"{what} {value!r}: one of {', '.join(names)}")


def open_pac(source, level=None, highlights=None, upright=None, thumbnail=None, colour=None, white=None,
             exposure=None, thumbnail_rotations=None, rotate=None):
    """A Pac for a path, the bytes of a file, a disc's Picture or a Pac itself, set up as asked;
    a setting left out (None) stays as it is, which for a new Pac is the default: the highest
    level ("max"), highlights "keep", upright, the contact sheet of an overview (thumbnail -1),
    sRGB, D65, no exposure. colour is one of COLOURS, white one of WHITES, exposure in EV from
    -3 to +3: the three are set together, those left out at their defaults (pac.icc_profile()
    then gives the profile of the space and white). thumbnail_rotations turns an overview's
    thumbnail k upright by rotation code k, as its picture is turned; an overview opened by its
    path in a disc's folder, or as a disc's Picture, has its pictures' rotations already. rotate,
    as pcd2bmp --rotate takes it, turns the picture otherwise than its header says: "auto" as
    the header says, "none" or 0 as stored, 90, 180 or 270 clockwise from as stored."""
    if isinstance(source, Pac):
        pac = source
    else:
        pac = source.pac() if isinstance(source, Picture) else Pac(source)
    if level is not None:
        pac.set_level(level_number(level))
    if highlights is not None:
        pac.set_highlights(_choice(highlights, HIGHLIGHTS, "highlights"))
    if (colour, white, exposure) != (None, None, None):
        colours = (_choice(colour or COLOURS[0], COLOURS, "colour"), _choice(white or WHITES[0], WHITES, "white"))
        exposure = 0 if exposure is None else exposure
        if isinstance(exposure, bool) or not isinstance(exposure, (int, float)) or not -3 <= exposure <= 3:
            raise ValueError(f"exposure {exposure!r}: a number of EV from -3 to +3")
        pac.set_colour(*colours, float(exposure))
    if upright is not None:
        pac.set_orientation(bool(upright))
    if rotate is not None:
        turns = {"auto": -1, "none": 0, 0: 0, 90: 90, 180: 180, 270: 270}
        if isinstance(rotate, bool) or rotate not in turns:
            raise ValueError(f"rotate {rotate!r}: one of 'auto', 'none', 0, 90, 180, 270")
        pac.set_rotation(turns[rotate])
    if thumbnail_rotations is not None:
        pac.set_thumbnail_rotations(thumbnail_rotations)
    if thumbnail is not None:
        pac.select_thumbnail(thumbnail)
    return pac


def read(source, depth=8, level=None, highlights=None, upright=None, channels="RGB", thumbnail=None,
         colour=None, white=None, exposure=None, thumbnail_rotations=None, rotate=None):
    """The whole picture as rows from the top, height x width x channels samples of depth bits,
    of a path, the bytes of a file, a disc's Picture or a Pac, set up as open_pac sets it (the
    wide colour spaces want depth=16); channels one of CHANNELS.

    A numpy array (uint8 or uint16) when numpy is installed, else a memoryview of that shape.
    Raises photocd.Error, which carries the reason, when the file cannot be read; what the
    reader warns of in a picture it reads is a PhotoCdWarning.
    """
    if depth not in (8, 16):
        raise ValueError(f"depth {depth!r}: 8 or 16")
    _choice(channels, CHANNELS, "channels")
    pac = open_pac(source, level, highlights, upright, thumbnail, colour, white, exposure, thumbnail_rotations, rotate)
    info = pac.info()
    shape = (info["height"], info["width"], 4 if channels == "RGBA" else 3)
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None:
        pixels = numpy.empty(shape, dtype=numpy.uint8 if depth == 8 else numpy.uint16)
    else:
        pixels = bytearray(shape[0] * shape[1] * shape[2] * depth // 8)
    pac.read_into(pixels, channels, depth)
    _warn(pac.warning)
    return pixels if numpy is not None else memoryview(pixels).cast("B" if depth == 8 else "H", shape)


class Picture:
    """A picture of a disc, which opens as a pac does: info(), read(...) as photocd.read, and
    image(), a Pillow image. A picture of a disc image is read from the image itself."""

    def __init__(self, disc, index):
        facts = disc.picture(index)
        self._disc = disc
        self._index = index
        self.name = facts["name"]
        self.size = facts["size"]
        self.overview = facts["overview"]

    def __repr__(self):
        return f"<photocd.Picture {self.name}, {self.size} bytes>"

    def pac(self):
        """The picture open as a Pac of its own, which outlives the disc."""
        return self._disc.open(self.name)

    def info(self):
        return self.pac().info()

    def read(self, **settings):
        return read(self, **settings)

    def image(self, **settings):
        """The picture as a Pillow image, as Image.open gives a file of it; settings as
        open_pac takes them (colour="adobe-rgb", ...), im.info["icc_profile"] the space's."""
        from . import pillow_plugin
        return pillow_plugin.open_pac(open_pac(self, **settings), self.name)

    def damage(self):
        """The picture's sectors in a disc image that were mended, lost or of Form 2, as
        {"mended": n, "lost": n, "form2": n}, all checked the first time (a folder's: zeros)."""
        return self._disc.check(self._index)


class Disc:
    """A disc's pictures in its order, the overview last: iterated, counted, and taken by
    number or by name (letter case aside)."""

    def __init__(self, source):
        self._disc = _Disc(source)

    def __len__(self):
        return self._disc.count()

    def __iter__(self):
        return (Picture(self._disc, index) for index in range(len(self)))

    def __getitem__(self, key):
        if isinstance(key, str):
            for picture in self:
                if picture.name.lower() == key.lower():
                    return picture
            raise KeyError(key)
        count = len(self)
        index = key + count if key < 0 else key
        if not 0 <= index < count:
            raise IndexError(f"picture {key} of {count}")
        return Picture(self._disc, index)

    @property
    def warning(self):
        """What the disc warns of, or "": an image of a later session alone names the pictures
        of the sessions before, which it lacks."""
        return _Text(self._disc._warning())


def disc(source):
    """The pictures of a disc: a path to its folder (its root, PHOTO_CD or IMAGES folder) or to
    a disc image (ISO, BIN/CUE, CloneCD, raw), or a disc image's bytes. Raises photocd.Error,
    which carries the reason, when it is neither or cannot be read."""
    return Disc(source)


def _register_pillow_plugin():
    try:
        from PIL import Image  # noqa: F401
    except ImportError:
        return
    from . import pillow_plugin
    pillow_plugin.register()


_register_pillow_plugin()
