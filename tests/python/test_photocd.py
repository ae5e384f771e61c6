"""photocd.read and the Pac type: the pixels, the settings, and the errors with their reasons."""

import io
import sys

import numpy
import pytest

import photocd


def bytes_of(words):
    """16-bit samples on 8 bits' scale (65535 is 255), rounded."""
    return (words.astype(numpy.int64) * 255 + 32767) // 65535


def test_read_gives_upright_rows_at_the_highest_level(landscape, portrait):
    pixels = photocd.read(landscape)
    assert pixels.shape == (2048, 3072, 3) and pixels.dtype == numpy.uint8
    turned = photocd.read(portrait)
    assert turned.shape == (3072, 2048, 3)
    stored = photocd.read(portrait, upright=False)
    assert stored.shape == (2048, 3072, 3)
    # Rotation code 1: the stored picture turned a quarter counter-clockwise is the upright one.
    assert numpy.array_equal(numpy.rot90(stored), turned)


@pytest.mark.parametrize("rotate, quarters", [(90, -1), (180, 2), (270, 1), (0, 0), ("none", 0)])
def test_rotate_turns_clockwise_from_as_stored(portrait, rotate, quarters):
    stored = photocd.read(portrait, level="base", upright=False)
    # numpy's quarter turns are counter-clockwise.
    assert numpy.array_equal(photocd.read(portrait, level="base", rotate=rotate), numpy.rot90(stored, quarters))


def test_rotate_auto_is_the_header_and_other_turns_are_refused(portrait):
    assert numpy.array_equal(photocd.read(portrait, level="base", rotate="auto"), photocd.read(portrait, level="base"))
    for wrong in (45, "90", True):
        with pytest.raises(ValueError, match="rotate"):
            photocd.read(portrait, rotate=wrong)


@pytest.mark.parametrize("level, shape", [("base16", (128, 192)), ("BASE", (512, 768)), (3, (1024, 1536)),
                                          ("max", (2048, 3072))])
def test_levels_by_name_or_number(landscape, level, shape):
    assert photocd.read(landscape, level=level).shape[:2] == shape


def test_sixteen_bits_and_the_renderings(landscape):
    keep8 = photocd.read(landscape, level="base").astype(numpy.int64)
    keep16 = photocd.read(landscape, depth=16, level="base")
    assert keep16.dtype == numpy.uint16
    # 65535 is 8 bits' 255: the words round to the bytes.
    assert numpy.abs(bytes_of(keep16) - keep8).max() <= 1
    clip = photocd.read(landscape, level="base", highlights="clip")
    full = photocd.read(landscape, level="base", highlights="full")
    # The test card's highlight patches: clipped at 255 in clip, below it in keep, darker still in full.
    assert (clip == 255).sum() > (keep8 == 255).sum() > (full == 255).sum()
    assert full.mean() < keep8.mean()


def test_channels(landscape):
    rgb = photocd.read(landscape, level="base4")
    bgr = photocd.read(landscape, level="base4", channels="BGR")
    rgba = photocd.read(landscape, level="base4", channels="RGBA", depth=16)
    assert numpy.array_equal(bgr[..., ::-1], rgb)
    assert (rgba[..., 3] == 65535).all()
    assert numpy.abs(bytes_of(rgba[..., :3]) - rgb).max() <= 1


def test_without_numpy_a_memoryview_of_the_same_shape(landscape, monkeypatch):
    expected = photocd.read(landscape, level="base16", depth=16)
    monkeypatch.setitem(sys.modules, "numpy", None)
    view = photocd.read(landscape, level="base16", depth=16)
    assert isinstance(view, memoryview)
    assert view.shape == (128, 192, 3) and view.format == "H"
    assert view.tobytes() == expected.tobytes()


def test_bytes_read_as_the_file(landscape):
    assert numpy.array_equal(photocd.read(landscape.read_bytes(), level="base"), photocd.read(landscape, level="base"))


def test_overview_thumbnails(overview):
    pac = photocd.Pac(overview)
    info = pac.info()
    assert info["thumbnails"] == 3
    assert photocd.read(overview).shape[:2] == (info["height"], info["width"])
    means = [photocd.read(overview, thumbnail=k).reshape(-1, 3).mean(axis=0) for k in range(3)]
    assert photocd.read(overview, thumbnail=0).shape == (128, 192, 3)
    assert means[1][2] > means[0][2] + 20  # the second thumbnail's C1 is raised: bluer
    assert means[2][0] > means[0][0] + 20  # the third one's C2: redder
    with pytest.raises(photocd.Error, match="thumbnail 3 of 3") as failure:
        photocd.read(overview, thumbnail=3)
    assert failure.value.status == 11


@pytest.mark.parametrize("make, status, words", [
    (lambda d: d / "missing.pcd", 3, "unreadable: No such file or directory"),
    (lambda d: d, 3, "a folder, not a file"),
    (lambda d: d / "points.pcd", 4, "not an image pac"),
    (lambda d: d / "cut.pcd", 5, "too short: the file ends at byte 100000, the image needs 786432"),
])
def test_errors_carry_the_reason(tmp_path, landscape, make, status, words):
    (tmp_path / "points.pcd").write_text("# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\n")
    (tmp_path / "cut.pcd").write_bytes(landscape.read_bytes()[:100000])
    with pytest.raises(photocd.Error) as failure:
        photocd.read(make(tmp_path))
    assert str(failure.value) == words
    assert failure.value.status == status
    assert isinstance(failure.value, OSError)


def profile_description(profile):
    from PIL import ImageCms
    return ImageCms.ImageCmsProfile(io.BytesIO(profile)).profile.profile_description


@pytest.mark.parametrize("colour, white, exposure, description", [
    ("adobe-rgb", "d65", 0, "Adobe RGB (1998)"),
    ("prophoto", "d50", 1, "ProPhoto RGB (ROMM, ISO 22028-2)"),
    ("linear", "d65", -0.5, "scene-linear BT.709 (the scan's linear light, sRGB primaries)"),
])
def test_colour_spaces_and_their_profiles(landscape, colour, white, exposure, description):
    srgb = photocd.read(landscape, depth=16, level="base")
    pixels = photocd.read(landscape, depth=16, level="base", colour=colour, white=white, exposure=exposure)
    assert pixels.shape == srgb.shape and not numpy.array_equal(pixels, srgb)
    pac = photocd.open_pac(landscape, level="base", colour=colour, white=white, exposure=exposure)
    assert numpy.array_equal(numpy.frombuffer(pac.read(0, 16), numpy.uint16).reshape(pixels.shape), pixels)
    assert profile_description(pac.icc_profile()).startswith(description)
    assert profile_description(photocd.Pac(landscape).icc_profile()) == "sRGB (IEC 61966-2-1)"


def test_bad_arguments(landscape):
    for arguments in ({"depth": 12}, {"level": "huge"}, {"level": 5}, {"highlights": "bright"}, {"channels": "CMYK"},
                      {"colour": "rec2020"}, {"white": "d55"}, {"exposure": 3.5}, {"exposure": "+1"}):
        with pytest.raises(ValueError):
            photocd.read(landscape, **arguments)
    pac = photocd.Pac(landscape)
    with pytest.raises(ValueError, match="takes 18874368"):
        pac.read_into(bytearray(10), 0, 8)
    with pytest.raises(photocd.Error, match="invalid argument|a layout"):
        pac.read(7, 8)


def test_one_pac_shared_by_threads(landscape):
    """The library lets one thread use a handle at a time; a Pac shared by threads takes turns,
    and each read, the first of which decodes the level, gives the whole picture."""
    import threading

    expected = photocd.Pac(landscape).read(0, 8)
    pac = photocd.Pac(landscape)
    results, failures = [], []

    def work():
        try:
            for _ in range(2):
                pac.info()
                results.append(pac.read(0, 8) == expected)
        except Exception as error:  # noqa: BLE001 - reported below
            failures.append(error)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not failures
    assert results == [True] * 8


@pytest.mark.parametrize("call, channels, depth", [
    (lambda pac: pac.read(), "RGB", 8),
    (lambda pac: pac.read("BGR"), "BGR", 8),
    (lambda pac: pac.read(channels="RGBA", depth=16), "RGBA", 16),
    (lambda pac: pac.read(1, 16), "BGR", 16),
    (lambda pac: pac.read(2, 8), "RGBA", 8),
])
def test_a_pac_reads_as_photocd_read(landscape, call, channels, depth):
    """Pac.read takes channels and depth as photocd.read names them, and the library's numbers
    as before."""
    pac = photocd.open_pac(landscape, level="base16")
    expected = photocd.read(landscape, level="base16", channels=channels, depth=depth)
    rows = numpy.frombuffer(call(pac), numpy.uint8 if depth == 8 else numpy.uint16).reshape(expected.shape)
    assert numpy.array_equal(rows, expected)
    into = numpy.empty_like(expected)
    pac.read_into(into, channels=channels, depth=depth)
    assert numpy.array_equal(into, expected)
    with pytest.raises(ValueError, match="channels 'CMYK': one of RGB, BGR, RGBA"):
        pac.read("CMYK")


def test_read_takes_a_pac_as_it_is_set(landscape):
    """photocd.read(pac) reads the Pac with its own settings, changing those it is given."""
    pac = photocd.Pac(landscape)
    pac.set_level(photocd.level_number("base"))
    assert photocd.read(pac).shape == (512, 768, 3)
    assert numpy.array_equal(photocd.read(pac, level="base4"), photocd.read(landscape, level="base4"))
    assert photocd.read(pac).shape == (256, 384, 3)
    assert photocd.read(pac, upright=False).shape == (256, 384, 3)


def test_the_warning_is_an_attribute_and_still_a_call(landscape, cut_16base):
    """pac.warning as disc.warning is, a text; pac.warning() as it was."""
    pac = photocd.Pac(landscape)
    assert pac.warning == "" and pac.warning() == ""
    cut = photocd.Pac(cut_16base)
    with pytest.warns(photocd.PhotoCdWarning):
        photocd.read(cut)
    assert cut.warning.startswith("16base is damaged")
    assert cut.warning() == cut.warning and isinstance(cut.warning(), str)


def test_read_warns_of_what_the_reader_warns_of(landscape, cut_16base):
    """Once, with the text the Pac gives after its read; nothing for a sound file."""
    import warnings

    pac = photocd.Pac(cut_16base)
    pac.read()
    with pytest.warns(photocd.PhotoCdWarning) as caught:
        photocd.read(cut_16base)
    assert [str(w.message) for w in caught] == [pac.warning]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        photocd.read(landscape)
