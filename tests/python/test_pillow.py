"""The Pillow plugin: Image.open reads every .pcd through photocd, upright, RGB, the highest
level; draft picks the level; the scan's facts are in im.info; errors carry the reason."""

import datetime
import io
import sys

import numpy
import pytest
from PIL import Image, UnidentifiedImageError

import photocd
from photocd import pillow_plugin


def test_open_gives_the_whole_picture_upright(landscape, portrait):
    with Image.open(landscape) as im:
        assert (im.format, im.mode, im.size) == ("PCD", "RGB", (3072, 2048))
        assert numpy.array_equal(numpy.asarray(im), photocd.read(landscape))
    with Image.open(portrait) as im:
        assert im.size == (2048, 3072)
        assert numpy.array_equal(numpy.asarray(im), photocd.read(portrait))


def test_a_file_object_reads_as_the_path(landscape):
    with Image.open(io.BytesIO(landscape.read_bytes())) as im:
        assert im.size == (3072, 2048)
        assert numpy.array_equal(numpy.asarray(im), photocd.read(landscape))


@pytest.mark.parametrize("asked, size, level", [((768, 512), (768, 512), "base"), ((769, 100), (1536, 1024), "4base"),
                                                ((200, 100), (384, 256), "base4"), ((5000, 5000), (3072, 2048), "16base")])
def test_draft_picks_the_smallest_level_that_covers(landscape, asked, size, level):
    with Image.open(landscape) as im:
        assert im.draft("RGB", asked) == ("RGB", (0, 0) + size)
        assert im.size == size and im.info["level"] == level
        assert numpy.array_equal(numpy.asarray(im), photocd.read(landscape, level=level))


def test_draft_turns_with_the_picture(portrait):
    with Image.open(portrait) as im:
        im.draft("RGB", (512, 768))
        assert im.size == (512, 768)


def test_thumbnail_reads_a_small_level(landscape):
    with Image.open(landscape) as im:
        im.thumbnail((256, 256))
        assert im.size == (256, 171)
        assert im.info["level"] == "base"  # draft asks for twice the size, then it is reduced


def test_info_carries_the_scans_facts(landscape, portrait):
    with Image.open(landscape) as im:
        info = im.info
    assert info["created"] == datetime.datetime(2026, 1, 1, tzinfo=datetime.timezone.utc)
    assert info["product_type"] == "TEST CARD"
    assert info["medium"] == "synthetic"
    assert info["levels"] == ("base16", "base4", "base", "4base", "16base")
    assert (info["level"], info["rotation"], info["compression_class"], info["format_version"]) == ("16base", 0, 1, "0.6")
    with Image.open(portrait) as im:
        assert im.info["rotation"] == 1
    # Every fact of the header, by the names of pcd2bmp --info --json, values as its texts.
    facts = info["photocd"]
    assert (facts["product_type"], facts["medium"], facts["created"]) == ("TEST CARD", "8", "2026-01-01T00:00:00Z")
    assert (facts["scene_balance"], facts["copyright_status"], facts["highest_level"]) == ("false", "0", "16base")
    assert "scene_balance_command" not in facts  # the header records no scene balance


def test_overview_opens_as_its_sheet(overview):
    with Image.open(overview) as im:
        assert im.info["thumbnails"] == 3
        info = photocd.Pac(overview).info()
        assert im.size == (info["width"], info["height"])
        im.load()


def test_takes_the_format_over():
    Image.init()  # every reader Pillow has registers, and ours stays the one for PCD
    assert Image.OPEN["PCD"][0] is pillow_plugin.PhotoCdImageFile
    assert sys.modules["PIL.PcdImagePlugin"] is pillow_plugin
    assert Image.registered_extensions()[".pcd"] == "PCD"
    assert Image.MIME["PCD"] == "image/x-photo-cd"


def test_the_icc_profile_is_srgbs(landscape):
    from PIL import ImageCms
    with Image.open(landscape) as im:
        profile = im.info["icc_profile"]
    assert profile == photocd.Pac(landscape).icc_profile()
    assert ImageCms.ImageCmsProfile(io.BytesIO(profile)).profile.profile_description == "sRGB (IEC 61966-2-1)"


def test_errors(tmp_path, landscape):
    points = tmp_path / "cloud.pcd"
    points.write_text("# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS x y z\n")
    with pytest.raises(UnidentifiedImageError):
        Image.open(points)
    cut = tmp_path / "cut.pcd"
    cut.write_bytes(landscape.read_bytes()[:3000])
    with pytest.raises(photocd.Error, match="too short: the file ends at byte 3000, the image needs 4096"):
        Image.open(cut)
    # Sector 0 as an image pac's, but no IPI: Pillow's other readers are asked, and none knows it.
    fake = tmp_path / "fake.pcd"
    fake.write_bytes(b"\xff" * 5000)
    with pytest.raises(UnidentifiedImageError):
        Image.open(fake)


@pytest.mark.parametrize("rows_handed_out", [True, False])
def test_both_ways_into_pillows_rows(landscape, portrait, monkeypatch, rows_handed_out):
    """Into the rows whose addresses Pillow hands out, or through bytes that it copies: the
    same pixels either way."""
    if not rows_handed_out:
        monkeypatch.setattr(pillow_plugin, "_row_addresses", lambda core: None)
    for path in (landscape, portrait):
        with Image.open(path) as im:
            im.draft("RGB", (768, 768))
            assert numpy.array_equal(numpy.asarray(im), photocd.read(path, level=im.info["level"]))


def test_the_warning_in_info_and_warned_once_loaded(landscape, cut_16base):
    """What the reader warns of is im.info["warning"], and a PhotoCdWarning when the picture is
    loaded; a sound file has neither."""
    import warnings

    pac = photocd.Pac(cut_16base)
    pac.read()
    with Image.open(cut_16base) as im:
        with pytest.warns(photocd.PhotoCdWarning) as caught:
            im.load()
        assert im.info["warning"] == pac.warning
        assert [str(w.message) for w in caught] == [f"{cut_16base}: {pac.warning}"]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with Image.open(landscape) as im:
            im.load()
            assert "warning" not in im.info


class _Endless(io.RawIOBase):
    """A file object of the bytes and then zeros up to size, made as they are read, which
    remembers how far it was read."""

    def __init__(self, data, size):
        self._data, self._size, self._at, self.furthest = data, size, 0, 0

    def readable(self):
        return True

    def seekable(self):
        return True

    def seek(self, offset, whence=io.SEEK_SET):
        self._at = {io.SEEK_SET: 0, io.SEEK_CUR: self._at, io.SEEK_END: self._size}[whence] + offset
        return self._at

    def tell(self):
        return self._at

    def readinto(self, buffer):
        count = max(0, min(len(buffer), self._size - self._at))
        part = self._data[self._at:self._at + count]
        buffer[:len(part)] = part
        buffer[len(part):count] = bytes(count - len(part))
        self._at += count
        self.furthest = max(self.furthest, self._at)
        return count


def test_a_file_object_is_read_no_further_than_its_header_allows(landscape):
    """A pac followed by gigabytes, from a file object (which names no file): the plugin reads
    what the header lets a read use, and the picture is the pac's."""
    data = landscape.read_bytes()
    most = photocd._photocd.probe(data[:photocd._photocd.PROBE_BYTES])["most_bytes"]
    endless = _Endless(data, 6 << 30)
    with Image.open(io.BufferedReader(endless)) as im:
        assert numpy.array_equal(numpy.asarray(im), photocd.read(landscape))
    assert len(data) < endless.furthest <= most + io.DEFAULT_BUFFER_SIZE
    with pytest.raises(UnidentifiedImageError):
        Image.open(io.BytesIO(b"\xff" * 16 + bytes(8192)))
