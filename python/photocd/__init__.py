"""Photo CD image pacs and disc overviews, and discs' pictures, through libphotocd.

    import photocd
    pixels = photocd.read("IMG0001.PCD", depth=16)       # numpy array, 2048 x 3072 x 3
    from PIL import Image
    im = Image.open("IMG0001.PCD")                       # upright, RGB, the highest level
    for picture in photocd.disc("wedding.cue"):          # a disc's folder or disc image
        picture.image().save(picture.name + ".png")

Importing the package registers its Pillow plugin (when Pillow is installed), which reads
every .pcd file in place of any other reader of the format.
"""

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


def open_pac(source, level="max", highlights="keep", upright=True, thumbnail=-1, colour="srgb", white="d65",
             exposure=0):
    """A Pac for a path, the bytes of a file or a disc's Picture, set up as asked: colour one of
    COLOURS, white one of WHITES, exposure in EV from -3 to +3 (pac.icc_profile() then gives
    the profile of the space and white)."""
    pac = source.pac() if isinstance(source, Picture) else Pac(source)
    pac.set_level(level_number(level))
    pac.set_highlights(_choice(highlights, HIGHLIGHTS, "highlights"))
    colours = (_choice(colour, COLOURS, "colour"), _choice(white, WHITES, "white"))
    if not isinstance(exposure, (int, float)) or not -3 <= exposure <= 3:
        raise ValueError(f"exposure {exposure!r}: a number of EV from -3 to +3")
    pac.set_colour(*colours, float(exposure))
    pac.set_orientation(bool(upright))
    if thumbnail != -1:
        pac.select_thumbnail(thumbnail)
    return pac


def read(source, depth=8, level="max", highlights="keep", upright=True, channels="RGB", thumbnail=-1,
         colour="srgb", white="d65", exposure=0):
    """The whole picture as rows from the top, height x width x channels samples of depth bits,
    of a path, the bytes of a file or a disc's Picture, in the colour space (one of COLOURS;
    the wide ones want depth=16), white and exposure asked for.

    A numpy array (uint8 or uint16) when numpy is installed, else a memoryview of that shape.
    Raises photocd.Error, which carries the reason, when the file cannot be read.
    """
    if depth not in (8, 16):
        raise ValueError(f"depth {depth!r}: 8 or 16")
    order = _choice(channels, CHANNELS, "channels")
    pac = open_pac(source, level, highlights, upright, thumbnail, colour, white, exposure)
    info = pac.info()
    shape = (info["height"], info["width"], 4 if channels == "RGBA" else 3)
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None:
        pixels = numpy.empty(shape, dtype=numpy.uint8 if depth == 8 else numpy.uint16)
        pac.read_into(pixels, order, depth)
        return pixels
    buffer = bytearray(shape[0] * shape[1] * shape[2] * depth // 8)
    pac.read_into(buffer, order, depth)
    return memoryview(buffer).cast("B" if depth == 8 else "H", shape)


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
        return self._disc.warning()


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
