"""B10: the web page in Debian's Chromium, headless, over web/dist served on this machine.

web_bench.py DIST PCD2BMP DATA: DATA holds disc100.cue/.bin (100 16Base pictures),
disc24.cue/.bin (24) and large.cue/.bin (170, about 700 MB), made by scripts/bench web.
Prints figures; nothing passes or fails."""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

dist, pcd2bmp, data = (os.path.abspath(arg) for arg in sys.argv[1:4])


def disc(name):
    return [os.path.join(data, name + ".cue"), os.path.join(data, name + ".bin")]


def memory_of_tab(profile):
    """The proportional resident memory (PSS: shared pages divided among their sharers) of this
    browser's renderer processes, the page's and its workers', in bytes."""
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read()
            if b"--type=renderer" not in cmdline or profile.encode() not in cmdline:
                continue
            with open("/proc/%s/smaps_rollup" % pid) as f:
                total += next(int(line.split()[1]) * 1024 for line in f if line.startswith("Pss:"))
        except (OSError, StopIteration):
            continue
    return total


# A save dialog that streams the ZIP to nowhere, counting its bytes: the page's streamed path,
# without a real dialog in a headless browser.
STREAMING_SINK = """window.showSaveFilePicker = async () => ({ createWritable: async () => {
    window.zipBytes = 0;
    return new WritableStream({ write(chunk) { window.zipBytes += chunk.byteLength; } });
  } });"""


def save_all(page, timeout=600):
    before = page.js("return Number(document.body.dataset.saved || -1) + ':' + (document.body.dataset.saveMs || '')")
    page.js("delete document.body.dataset.saveMs")
    page.click("save-all")
    page.wait_for("document.body.dataset.saveMs !== undefined", timeout=timeout, what="the save")
    del before
    return int(page.js("return document.body.dataset.saveMs")), int(page.js("return document.body.dataset.saved"))


def main():
    why = browser.missing_browser()
    if why:
        print("  B10 skipped: " + why)
        return 0
    with browser.served(dist) as address:
        page = browser.Page(address)
        try:
            workers = int(page.status().split(" workers")[0].rsplit(" ", 1)[1])
            print("== B10: the web page in headless Chromium, %d workers (%d cores)" % (workers, os.cpu_count()))
            sheets = []
            for _ in range(3):
                page.open(disc("disc100"))
                sheets.append(int(page.js("return document.body.dataset.sheetMs")))
            print("  contact sheet of a 100-picture BIN/CUE, from the files given:  %.2f s (median of 3; goal <= 2 s)"
                  % (statistics.median(sheets) / 1000))

            page.open(disc("disc24"))
            page.set_options(resolution="16base")
            shown = []
            for index in range(1, 10):
                page.js("delete document.body.dataset.viewed")
                page.js("document.querySelectorAll('#sources figure .frame')[arguments[0]].click()", index)
                page.wait_for("document.body.dataset.viewed !== undefined", what="the picture")
                name, size, ms = page.js("return document.body.dataset.viewed").split()
                assert size in ("3072x2048", "2048x3072"), size
                shown.append(int(ms))
                page.js("document.getElementById('viewer').close()")
            print("  one 16Base picture, click to on screen:                    %4d ms (median of 9; goal <= 150 ms)"
                  % statistics.median(shown))

            page.js(STREAMING_SINK)
            page.set_options(format="jpeg", quality=95, depth=8)
            web = statistics.median(save_all(page)[0] for _ in range(3)) / 1000
            native_times = []
            out = os.path.join(data, "out")
            for _ in range(3):
                subprocess.run(["rm", "-rf", out], check=True)
                start = time.monotonic()
                subprocess.run([pcd2bmp, "-q", "-j", str(workers), "-f", "jpeg", "-o", out, disc("disc24")[0]], check=True)
                native_times.append(time.monotonic() - start)
            native = statistics.median(native_times)
            print("  24 16Base pictures saved as JPEG: page %.2f s, pcd2bmp -j %d %.2f s: %.2fx (goal <= 2x)"
                  % (web, workers, native, web / native))

            page.open(disc("large"), timeout=600)
            page.js(STREAMING_SINK)
            peak = memory_of_tab(page.profile)
            page.js("delete document.body.dataset.saveMs")
            page.click("save-all")
            while page.js("return document.body.dataset.saveMs") is None:
                peak = max(peak, memory_of_tab(page.profile))
                time.sleep(0.05)
            saved = int(page.js("return document.body.dataset.saved"))
            print("  saving a %d MB BIN/CUE of 170 pictures as one streamed ZIP (%d files): tab's peak %d MB"
                  " (the renderers' PSS; goal < 300 MB)"
                  % (os.path.getsize(disc("large")[1]) // 1000000, saved, peak // 1000000))
        finally:
            page.close()
    loaded = [name for name in os.listdir(dist) if not name.endswith(".txt")]
    raw = sum(os.path.getsize(os.path.join(dist, name)) for name in loaded)
    gzipped = sum(len(subprocess.run(["gzip", "-9c", os.path.join(dist, name)], capture_output=True, check=True).stdout)
                  for name in loaded)
    print("  the page: %d files, %d KB, %d KB with gzip -9; photocd.wasm %d KB"
          % (len(loaded), raw // 1000, gzipped // 1000, os.path.getsize(os.path.join(dist, "photocd.wasm")) // 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
