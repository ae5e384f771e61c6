"""photocd.disc over the disc reader's fixtures (tests/disc/make_fixtures.sh): a disc's folder
and its images give the same pictures, each of which opens as its file does; bad discs raise
photocd.Error with the reason."""

import os
import pathlib
import subprocess

import numpy
import pytest
from PIL import Image

import photocd

FIXTURES = pathlib.Path(os.environ["PHOTOCD_DISC_FIXTURES"])


@pytest.mark.parametrize("source", ["one", "one/PHOTO_CD/IMAGES", "single.cue", "clone.ccd", "bytes of single.bin"])
def test_folder_and_images_give_the_same_pictures(source, landscape):
    disc = photocd.disc((FIXTURES / "single.bin").read_bytes() if source.startswith("bytes") else FIXTURES / source)
    names = [picture.name for picture in disc]
    assert names[:2] == ["IMG0001.PCD", "IMG0002.PCD"] and names[-1] == "OVERVIEW.PCD"
    assert [picture.overview for picture in disc] == [False] * (len(names) - 1) + [True]
    first = disc[0]
    assert first.size == landscape.stat().st_size
    assert first.info() == photocd.Pac(landscape).info()
    assert numpy.array_equal(first.read(level="base"), photocd.read(landscape, level="base"))
    assert numpy.array_equal(photocd.read(disc["img0001.pcd"], level="base4"), photocd.read(landscape, level="base4"))
    assert first.damage() == {"mended": 0, "lost": 0, "form2": 0}
    assert disc.warning == ""


def test_a_pictures_pillow_image_is_its_files():
    picture = photocd.disc(FIXTURES / "single-2448.bin")["IMG0002.PCD"]
    with picture.image() as im, Image.open(FIXTURES / "one/PHOTO_CD/IMAGES/IMG0002.PCD") as file:
        assert (im.format, im.mode, im.size) == ("PCD", "RGB", file.size)
        assert im.info == file.info
        im.draft("RGB", (384, 256))
        file.draft("RGB", (384, 256))
        assert numpy.array_equal(numpy.asarray(im), numpy.asarray(file))
    with picture.image(level="base", colour="adobe-rgb") as im:
        assert im.size == (512, 768)
        assert im.info["icc_profile"] == photocd.open_pac(picture, colour="adobe-rgb").icc_profile()
        assert numpy.array_equal(numpy.asarray(im), picture.read(level="base", colour="adobe-rgb"))


def test_a_later_session_alone():
    disc = photocd.disc(FIXTURES / "session2.iso")
    assert [picture.name for picture in disc] == ["IMG0003.PCD"]
    assert "IMG0001.PCD, IMG0002.PCD and OVERVIEW.PCD are not in this image" in disc.warning


def test_bad_discs_and_missing_pictures(tmp_path, landscape):
    (tmp_path / "lost.cue").write_text('FILE "lost.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
    for source, status, words in [(tmp_path / "none.iso", 3, "unreadable: No such file or directory"),
                                  (landscape, 12, "not a disc image"),
                                  (tmp_path, 12, "a folder that holds no image pac"),
                                  (tmp_path / "lost.cue", 13, "lost.bin cannot be read: No such file or directory"),
                                  (b"\0" * 4096, 12, "not a disc image")]:
        with pytest.raises(photocd.Error) as failure:
            photocd.disc(source)
        assert failure.value.status == status
        assert words in str(failure.value)
    # A FIFO is refused at once, never waited on; an empty file is called so.
    os.mkfifo(tmp_path / "pipe.bin")
    (tmp_path / "pipe.cue").write_text('FILE "pipe.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
    (tmp_path / "empty.iso").write_bytes(b"")
    for source, status, words in [(tmp_path / "pipe.bin", 3, "pipe.bin: a FIFO (named pipe), not a file"),
                                  (tmp_path / "pipe.cue", 13, "pipe.bin cannot be read: a FIFO (named pipe), not a file"),
                                  (tmp_path / "empty.iso", 12, "empty.iso: an empty file")]:
        with pytest.raises(photocd.Error) as failure:
            photocd.disc(source)
        assert (failure.value.status, words in str(failure.value)) == (status, True), str(failure.value)
    with pytest.raises(photocd.Error) as failure:
        photocd.open_pac(tmp_path / "pipe.bin")
    assert "a FIFO (named pipe), not a file" in str(failure.value)
    disc = photocd.disc(FIXTURES / "single.iso")
    with pytest.raises(KeyError):
        disc["IMG0009.PCD"]
    with pytest.raises(IndexError):
        disc[3]
    assert disc[-1].name == "OVERVIEW.PCD"


def test_lost_sectors_are_told(landscape):
    """A disc image's picture with a sector mended and one lost: its Pillow image's info and a
    PhotoCdWarning say so, and so does photocd.read."""
    iso = (FIXTURES / "single.iso").read_bytes()
    first = iso.index(landscape.read_bytes()[:8192]) // 2048
    raw, user_data, base = 2352, 24, 0x30000 // 2048  # Mode 2 Form 1; two sectors of Base
    image = bytearray((FIXTURES / "single.bin").read_bytes())
    image[(first + base + 5) * raw + user_data + 100] ^= 0x5A
    image[(first + base + 9) * raw:(first + base + 10) * raw] = bytes(raw)
    picture = photocd.disc(bytes(image))["IMG0001.PCD"]
    with picture.image() as im:
        with pytest.warns(photocd.PhotoCdWarning, match="1 mended, 1 lost"):
            im.load()
        assert im.info["warning"].startswith("the disc image's sectors: 1 mended, 1 lost")
    with pytest.warns(photocd.PhotoCdWarning, match="1 mended, 1 lost"):
        picture.read()


def test_the_overview_turns_its_thumbnails_as_the_discs_pictures():
    """The disc's overview, as a Picture, by its path in the disc's folder (photocd.read and
    Pillow), shows thumbnail 2 upright as IMG0002.PCD, a portrait; its bytes alone as stored,
    unless given the rotations."""
    path = FIXTURES / "one/PHOTO_CD/OVERVIEW.PCD"
    rotation = photocd.Pac(FIXTURES / "one/PHOTO_CD/IMAGES/IMG0002.PCD").info()["rotation"]
    assert rotation in (1, 3)
    stored = photocd.read(path.read_bytes())
    turned = photocd.read(path.read_bytes(), thumbnail_rotations=[0, rotation])
    assert turned.shape != stored.shape
    with Image.open(path) as im:
        assert numpy.array_equal(numpy.asarray(im), turned)
    assert numpy.array_equal(photocd.read(path), turned)
    for source in ("one", "single.bin"):
        assert numpy.array_equal(photocd.disc(FIXTURES / source)["OVERVIEW.PCD"].read(), turned)
    assert photocd.read(path, thumbnail=1).shape == (192, 128, 3)
    assert photocd.read(path.read_bytes(), thumbnail=1).shape == (128, 192, 3)


def test_the_overview_is_the_sheet_pcd2bmp_makes_of_the_disc(tmp_path):
    subprocess.run([os.environ["PHOTOCD_PCD2BMP"], "-o", str(tmp_path), str(FIXTURES / "one")], check=True,
                   capture_output=True)
    with Image.open(tmp_path / "OVERVIEW.bmp") as sheet:
        expected = numpy.asarray(sheet.convert("RGB"))
    assert numpy.array_equal(photocd.read(FIXTURES / "one/PHOTO_CD/OVERVIEW.PCD"), expected)
    assert numpy.array_equal(photocd.disc(FIXTURES / "single.cue")["OVERVIEW.PCD"].read(), expected)


def test_a_damaged_tree_names_the_pictures_it_lost(tmp_path):
    iso = bytearray((FIXTURES / "single.iso").read_bytes())
    at = iso.index(b"IMG0002.PCD;1")
    iso[at - 1] = 255  # the record's name length
    disc = photocd.disc(bytes(iso))
    assert [picture.name for picture in disc] == ["IMG0001.PCD", "OVERVIEW.PCD"]
    assert disc.warning == "IMG0002.PCD is missing from the disc's tree, whose folder is damaged: the overview has 2 thumbnails"
