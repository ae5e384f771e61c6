"""Photo CD image pacs and disc overviews, through libphotocd.

    import photocd
    pixels = photocd.read("IMG0001.PCD", depth=16)       # numpy array, 2048 x 3072 x 3
    from PIL import Image
    im = Image.open("IMG0001.PCD")                       # upright, RGB, the highest level

Importing the package registers its Pillow plugin (when Pillow is installed), which reads
every .pcd file in place of any other reader of the format.
"""

from ._photocd import Error, Pac, library_version

LEVELS = ("base16", "base4", "base", "4base", "16base")
HIGHLIGHTS = ("keep", "clip", "full")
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


def open_pac(source, level="max", highlights="keep", upright=True, thumbnail=-1):
    """A Pac for a path or the bytes of a file, set up as asked."""
    pac = Pac(source)
    pac.set_level(level_number(level))
    pac.set_highlights(_choice(highlights, HIGHLIGHTS, "highlights"))
    pac.set_orientation(bool(upright))
    if thumbnail != -1:
        pac.select_thumbnail(thumbnail)
    return pac


def read(source, depth=8, level="max", highlights="keep", upright=True, channels="RGB", thumbnail=-1):
    """The whole picture as rows from the top, height x width x channels samples of depth bits.

    A numpy array (uint8 or uint16) when numpy is installed, else a memoryview of that shape.
    Raises photocd.Error, which carries the reason, when the file cannot be read.
    """
    if depth not in (8, 16):
        raise ValueError(f"depth {depth!r}: 8 or 16")
    order = _choice(channels, CHANNELS, "channels")
    pac = open_pac(source, level, highlights, upright, thumbnail)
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


def _register_pillow_plugin():
    try:
        from PIL import Image  # noqa: F401
    except ImportError:
        return
    from . import pillow_plugin
    pillow_plugin.register()


_register_pillow_plugin()
