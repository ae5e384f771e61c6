"""The web page in a real browser: each kind of input opened, the contact sheet against
pcd2bmp's pictures at the same level, one picture at full size, every saved file byte for
byte against pcd2bmp's with the same options, bad inputs named with their reasons, cancel,
and no network request once the page has started.

page_test.py DIST PCD2BMP FIXTURES SAMPLES HIRES: web/dist, the native converter, the disc
fixtures (tests/disc/make_fixtures.sh), the bundled samples and the 16Base reference files.
Exits 77 (skipped) with a line saying why where the browser or the page is missing."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

try:
    import browser
except ImportError as missing:  # Selenium
    print("web: skipped: %s (scripts/setup installs python3-selenium)" % missing)
    sys.exit(77)

dist, pcd2bmp, fixtures, samples, hires = (os.path.abspath(arg) for arg in sys.argv[1:6])
work = tempfile.mkdtemp(prefix="pcd-web-test-")


def fixture(*names):
    return [os.path.join(fixtures, name) for name in names]


def converter(args, out):
    """pcd2bmp's outputs for the arguments: {name relative to out: bytes}."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    run = subprocess.run([pcd2bmp, "-q", "-o", out] + args, capture_output=True, text=True)
    assert run.returncode in (0, 1), run.stderr
    files = {}
    for folder, _, names in os.walk(out):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, out)] = f.read()
    return files


def names_of(section):
    return [(p["number"], p["name"]) for p in section["pictures"]]


# ---- the cases: each a function of the open page; a failed assertion fails the case alone

def opens_each_kind_of_input(page):
    cases = [
        ("BIN/CUE", fixture("single.cue", "single.bin"), False, [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD")]),
        ("two sessions", fixture("two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin"), False,
         [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD"), ("3", "IMG0003.PCD")]),
        ("ISO", fixture("single.iso"), False, [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD")]),
        ("raw BIN alone", fixture("single-2448.bin"), False, [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD")]),
        ("CloneCD", fixture("clone.ccd", "clone.img", "clone.sub"), False,
         [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD"), ("3", "IMG0003.PCD")]),
        ("disc folder", fixture("one"), True, [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD")]),
        ("single pacs", [os.path.join(samples, "landscape.pcd"), os.path.join(samples, "portrait-cw.pcd")], False,
         [("", "landscape.pcd"), ("", "portrait-cw.pcd")]),
    ]
    for label, paths, folder, want in cases:
        sources = page.open(paths, folder=folder)
        assert len(sources) == 1, "%s: %s" % (label, sources)
        assert names_of(sources[0]) == want, "%s: %s" % (label, names_of(sources[0]))
        assert not sources[0]["messages"], "%s: %s" % (label, sources[0]["messages"])
        assert not any(p["failed"] for p in sources[0]["pictures"]), label
    # The disc described as pcd2bmp --info describes it, sessions and sectors.
    sources = page.open(fixture("two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin"))
    info = sources[0]["info"]
    for words in ("a disc image, CUE sheet", "session 2: from LBA 14190, its tree holds 3 pictures: the disc",
                  "PHOTO_CD/IMAGES/IMG0003.PCD: 3557376 bytes", "its sectors whole"):
        assert words in info, "--info lacks %r: %s" % (words, info)


def contact_sheet_is_the_converters(page):
    from PIL import Image
    levels = {192: "base16", 384: "base4", 768: "base"}
    for paths, inputs in ((fixture("two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin"),
                           fixture("two-sessions.cue")),
                          ([os.path.join(samples, "portrait-ccw.pcd")], [os.path.join(samples, "portrait-ccw.pcd")])):
        sources = page.open(paths)
        for index, picture in enumerate(sources[0]["pictures"]):
            rgb, width, height = page.thumbnail(index)
            level = levels[max(width, height)]
            outputs = converter(["-f", "png", "--resolution", level] + inputs, os.path.join(work, "sheet"))
            name = picture["name"].rsplit(".", 1)[0] + ".png"
            with Image.open(io.BytesIO(outputs[name])) as png:
                assert png.size == (width, height), "%s: %s against %s" % (name, png.size, (width, height))
                assert png.convert("RGB").tobytes() == rgb, "%s: the thumbnail's pixels differ from pcd2bmp's" % name


def views_one_picture(page):
    page.open(fixture("two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin"))
    page.set_options(resolution="16base")
    page.js("document.querySelectorAll('#sources figure .frame')[2].click()")
    page.wait_for("(document.body.dataset.viewed || '').startsWith('IMG0003.PCD ')", what="the 16Base picture")
    viewed = page.js("return document.body.dataset.viewed").split()
    assert viewed[1] == "3072x2048", viewed
    meta = page.js("return document.getElementById('viewer-meta').textContent")
    assert "3072 × 2048 (16Base" in meta, meta
    # The arrow keys go on to the next picture, round to the first.
    page.js("document.getElementById('viewer').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}))")
    page.wait_for("(document.body.dataset.viewed || '').startsWith('IMG0001.PCD ')", what="the next picture")
    page.js("document.getElementById('viewer').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft', bubbles: true}))")
    page.wait_for("(document.body.dataset.viewed || '').startsWith('IMG0003.PCD ')", what="the previous picture")
    page.js("document.getElementById('viewer').close()")


def saves_what_the_converter_writes(page):
    page.without_save_picker()
    disc = fixture("two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin")
    pacs = [os.path.join(samples, "landscape.pcd"), os.path.join(samples, "portrait-cw.pcd")]
    option_sets = [
        (disc, fixture("two-sessions.cue"), {"format": "jpeg", "quality": 90}, ["-f", "jpeg", "--quality", "90"]),
        (disc, fixture("two-sessions.cue"), {"format": "png", "depth": 16, "colour": "prophoto", "white": "d50"},
         ["-f", "png", "--depth", "16", "--colour", "prophoto", "--white", "d50"]),
        (pacs, pacs, {"format": "tiff", "highlights": "clip", "exposure": 1, "resolution": "base"},
         ["-f", "tiff", "--highlights", "clip", "--exposure", "1", "--resolution", "base"]),
        (fixture("one"), [os.path.join(fixtures, "one")], {"format": "bmp", "highlights": "full"},
         ["-f", "bmp", "--highlights", "full"]),
    ]
    defaults = {"format": "jpeg", "quality": 95, "depth": 8, "colour": "srgb", "white": "d65", "highlights": "keep",
                "exposure": 0, "resolution": "16base"}
    for paths, inputs, chosen, args in option_sets:
        page.open(paths, folder=paths == fixture("one"))
        page.set_options(**{**defaults, **chosen})
        page.clear_downloads()
        page.click("save-all")
        with zipfile.ZipFile(page.downloaded()) as saved:
            got = {name: saved.read(name) for name in saved.namelist()}
        want = converter(args + inputs, os.path.join(work, "save"))
        # pcd2bmp's record of its outputs' sources serves later runs on disk; the page keeps none.
        want.pop(".pcd2bmp-sources", None)
        assert sorted(got) == sorted(want), "%s: the ZIP holds %s, pcd2bmp writes %s" % (args, sorted(got), sorted(want))
        for name in want:
            assert got[name] == want[name], "%s: %s differs from pcd2bmp's (%d bytes against %d)" % (
                args, name, len(got[name]), len(want[name]))
    # The pictures selected, with the disc's contact sheet.
    page.open(disc)
    page.set_options(**defaults)
    page.js("document.querySelectorAll('#sources figure input[type=checkbox]')[1].click()")
    page.clear_downloads()
    page.click("save-selected")
    with zipfile.ZipFile(page.downloaded()) as saved:
        assert sorted(saved.namelist()) == ["IMG0002.jpg", "OVERVIEW.jpg"], saved.namelist()
        want = converter(["-f", "jpeg"] + fixture("two-sessions.cue"), os.path.join(work, "save"))
        assert saved.read("IMG0002.jpg") == want["IMG0002.jpg"]


def names_bad_inputs(page):
    notes = os.path.join(work, "notes.txt")
    with open(notes, "w") as f:
        f.write("not a picture\n")
    cut = os.path.join(work, "cut.bin")
    with open(fixture("single.bin")[0], "rb") as f, open(cut, "wb") as out:
        out.write(f.read(2352 * 1400))  # the tree and most of the first picture
    damaged = os.path.join(work, "damaged.bin")
    with open(fixture("single.bin")[0], "rb") as f:
        raw = bytearray(f.read())
    lba = int(next(line for line in page_info(page, fixture("single.bin")).splitlines()
                   if "IMG0001.PCD" in line).split(" at LBA ")[1].split(",")[0])
    raw[(lba + 30) * 2352 + 24 + 100] ^= 0x5A  # one byte of Base/16's sectors: mended
    raw[(lba + 40) * 2352:(lba + 41) * 2352] = bytes(2352)  # one sector of Base: lost
    with open(damaged, "wb") as out:
        out.write(raw)

    # Bad files among good ones: each named with the reason, the good ones still open.
    sources = page.open([notes, os.path.join(samples, "landscape.pcd")])
    assert any(p["name"] == "landscape.pcd" and not p["failed"] for s in sources for p in s["pictures"]), sources
    failed = [p for s in sources for p in s["pictures"] if p["failed"]]
    assert failed and failed[0]["name"] == "notes.txt", sources
    reason = page.js("return document.querySelector('#sources figure.failed .frame').textContent")
    assert reason == "not an image pac", reason  # the library's words

    sources = page.open([cut])
    pictures = sources[0]["pictures"]
    assert [p["name"] for p in pictures][:1] == ["IMG0001.PCD"], sources
    assert any(p["failed"] or p["mark"] for p in pictures) or sources[0]["messages"], sources

    sources = page.open([damaged])
    marks = [p["mark"] for p in sources[0]["pictures"]]
    assert marks[0] == "1 lost", marks
    assert marks[1] == "", marks

    # A sheet without its BIN names the file and asks for it; given, the disc opens.
    sources = page.open(fixture("single.cue"))
    assert any("single.bin" in m and "not given" in m for m in sources[0]["messages"]), sources
    sources = page.open(fixture("single.bin"), input_id="#sources .message input[type=file]", fresh=False)
    assert names_of(sources[0]) == [("1", "IMG0001.PCD"), ("2", "IMG0002.PCD")], sources


def page_info(page, paths):
    return subprocess.run([pcd2bmp, "--info"] + paths, capture_output=True, text=True).stdout


def cancels_a_save(page):
    page.without_save_picker()
    many = os.path.join(work, "many")
    os.makedirs(many, exist_ok=True)
    paths = []
    for i in range(12):
        path = os.path.join(many, "picture%02d.pcd" % i)
        shutil.copy(os.path.join(hires, "landscape-16base.pcd"), path)
        paths.append(path)
    page.open(paths)
    page.set_options(format="tiff", depth=16, resolution="16base")
    page.clear_downloads()
    page.click("save-all")
    page.wait_for("document.getElementById('status-text').textContent.startsWith('Saving: ')", what="the save to start")
    page.click("cancel")
    page.wait_for("document.getElementById('status-text').textContent.includes('cancelled')", what="the cancel")
    time.sleep(1.0)
    assert not os.listdir(page.downloads), os.listdir(page.downloads)
    # The page goes on: the same files open again.
    sources = page.open(paths[:2])
    assert len(sources[0]["pictures"]) == 2 and not any(p["failed"] for p in sources[0]["pictures"]), sources


CASES = [opens_each_kind_of_input, contact_sheet_is_the_converters, views_one_picture, saves_what_the_converter_writes,
         names_bad_inputs, cancels_a_save]


def main():
    why = browser.missing_browser()
    if why is None and not os.path.isfile(os.path.join(dist, "photocd.wasm")):
        why = "the page is not built (scripts/web build makes web/dist)"
    if why:
        print("web: skipped: " + why)
        return browser.SKIPPED
    failures = 0
    with browser.served(dist) as address:
        page = browser.Page(address)
        try:
            for case in CASES:
                try:
                    case(page)
                    print("ok", case.__name__)
                except Exception:
                    failures += 1
                    print("FAIL", case.__name__)
                    traceback.print_exc()
            # Everything above ran after the page had started: nothing went to the network.
            sent = [url for url in page.requests_so_far() if url.startswith(("http:", "https:", "ws:", "wss:"))]
            if sent:
                failures += 1
                print("FAIL no_network_request_after_start: %s" % sent[:5])
            else:
                print("ok no_network_request_after_start")
        finally:
            page.close()
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
