"""The page in Debian's Chromium, headless, driven by Selenium, over web/dist served on this
machine: shared by the page's tests (page_test.py) and its benchmark (bench/web_bench.py)."""
import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SKIPPED = 77  # ctest's SKIP_RETURN_CODE


def missing_browser():
    """Why the browser cannot be driven here, or None."""
    for program in ("chromium", "chromedriver"):
        if not shutil.which(program) and not os.environ.get("PCD_" + program.upper()):
            return program + " is not installed (scripts/setup installs chromium and chromium-driver)"
    return None


@contextlib.contextmanager
def served(folder):
    """An HTTP server of folder on a free port of 127.0.0.1: yields its address."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()


class Page:
    """One browser with the page open, downloads into a folder of its own."""

    def __init__(self, address, width=1280, height=900):
        self.downloads = tempfile.mkdtemp(prefix="pcd-web-downloads-")
        self.profile = tempfile.mkdtemp(prefix="pcd-web-profile-")
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("PCD_CHROMIUM") or shutil.which("chromium")
        for flag in ("--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--window-size=%d,%d" % (width, height),
                     "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        driver = os.environ.get("PCD_CHROMEDRIVER") or shutil.which("chromedriver")
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})
        self.driver.get(address)
        self.wait_for("document.body.dataset.ready === 'yes'", what="the page to start")
        self.requests_so_far()

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.downloads, ignore_errors=True)
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, timeout=60, what=None):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.js("return " + condition):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; the page says: %s" % (what or condition, self.status()))

    def status(self):
        return self.driver.find_element(By.ID, "status-text").text

    def requests_so_far(self):
        """The network requests the browser sent since the last call (its performance log)."""
        import json
        sent = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                sent.append(message["params"]["request"]["url"])
        return sent

    def give_files(self, paths, folder=False, input_id=None):
        """Files (or one folder) given to the page through a file input, as a user picks them."""
        element = self.driver.find_element(By.CSS_SELECTOR, input_id or ("#pick-folder" if folder else "#pick-files"))
        element.send_keys("\n".join(paths))

    def open(self, paths, folder=False, input_id=None, timeout=60, fresh=True):
        """Gives the files (after closing what was open, when fresh) and waits for them to be
        open and the contact sheet filled: the sources' sections."""
        if fresh:
            before = self.js("return Number(document.body.dataset.opened || 0)")
            self.click("clear")
            self.wait_for("Number(document.body.dataset.opened || 0) > %d" % before, what="the page to close all")
        before = self.js("return Number(document.body.dataset.opened || 0)")
        self.give_files(paths, folder, input_id)
        self.wait_for("Number(document.body.dataset.opened || 0) > %d" % before, timeout=timeout,
                      what="the files to open")
        return self.sources()

    def sources(self):
        return self.js("""return [...document.querySelectorAll('#sources section')].map((section) => ({
            title: section.querySelector('h2').textContent,
            info: section.querySelector('pre.info').textContent,
            messages: [...section.querySelectorAll('.message')].map((m) => m.textContent),
            pictures: [...section.querySelectorAll('figure')].map((figure) => ({
              number: figure.querySelector('.number').textContent,
              name: figure.querySelector('figcaption span:not(.number):not(.mark)').textContent,
              mark: (figure.querySelector('.mark') || {}).textContent || '',
              failed: figure.classList.contains('failed'),
            })),
        }))""")

    def thumbnail(self, index):
        """The RGB bytes, width and height of the contact sheet's thumbnail, in the sheet's order."""
        import base64
        width, height, data = self.js("""const canvas = document.querySelectorAll('#sources figure')[arguments[0]].querySelector('canvas');
            const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
            return [canvas.width, canvas.height, btoa(text)];""", index)
        return base64.b64decode(data), width, height

    def set_options(self, **values):
        """The options form's fields, each changed as a user changes it."""
        self.js("""const form = document.getElementById('options');
            for (const [name, value] of Object.entries(arguments[0])) {
              form.elements[name].value = value;
              form.elements[name].dispatchEvent(new Event('change', {bubbles: true}));
            }""", {k: str(v) for k, v in values.items()})

    def without_save_picker(self):
        """The page as a browser without the save dialog sees it: the ZIP is one download."""
        self.js("delete window.showSaveFilePicker; delete Window.prototype.showSaveFilePicker;")

    def downloaded(self, timeout=120):
        """The one finished download's path, waited for."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            names = os.listdir(self.downloads)
            done = [n for n in names if not n.endswith(".crdownload")]
            if done and len(done) == len(names):
                return os.path.join(self.downloads, done[0])
            time.sleep(0.05)
        raise AssertionError("no download arrived; the page says: " + self.status())

    def clear_downloads(self):
        for name in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, name))

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()
