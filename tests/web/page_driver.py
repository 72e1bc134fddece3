"""The built page in headless Chromium, for the browser tests and the web
benchmark: serves a folder on 127.0.0.1, drives Chromium through its driver,
and reads where the player is from the program itself (vorlix_where).

Chromium draws WebGL with SwiftShader, on the CPU, as llvmpipe draws the
desktop's OpenGL under Xvfb: no GPU is needed.
"""

import functools
import http.server
import io
import json
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


class Server:
    """A folder served on 127.0.0.1 at a free port, until close()."""

    def __init__(self, folder):
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(_QuietHandler, directory=folder))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# Chromium without a display, drawing WebGL with SwiftShader, and without
# anything that would reach outside this machine.
CHROMIUM_FLAGS = ("--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--disable-quic", "--disable-default-apps", "--mute-audio")

# Named keys as Selenium sends them; anything else is typed as it is.
KEYS = {"Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Backspace": Keys.BACKSPACE, "F1": Keys.F1,
        "Space": Keys.SPACE, "Tab": Keys.TAB}


class Browser:
    """One headless Chromium; each page() opens a page of it afresh."""

    def __init__(self, downloads=None, flags=()):
        self.profile = tempfile.mkdtemp(prefix="vorlix-chromium-")
        self.downloads = downloads or os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads, exist_ok=True)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + tuple(flags) + (f"--user-data-dir={self.profile}", "--window-size=1280,704"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The page loaded in a browser at a viewport size; the player's actions
    on it and what they lead to."""

    def __init__(self, browser, url, width=1280, height=704, density=1, mobile=False):
        self.driver = browser.driver
        self.resize(width, height, density, mobile)
        self.driver.get("about:blank")
        start = time.monotonic()
        self.driver.get(url)
        self.wait(lambda: self.state() not in (None, "loading"), float(os.environ.get("VORLIX_LOAD_WAIT", 90)), "the page to finish loading")
        self.load_seconds = time.monotonic() - start

    # ---- what the page and the program say
    def state(self):
        """The page's state: loading, shown, farewell or problem."""
        return self.driver.execute_script("return document.body.dataset.state || null")

    def message(self):
        return self.driver.execute_script("return document.getElementById('message').textContent")

    def where(self):
        """Where the player is (see vorlix_where in src/web/main.cpp)."""
        return json.loads(self.driver.execute_script("return Module.ccall('vorlix_where', 'string')"))

    def canvas_size(self):
        """(width, height) of the canvas's pixels, and of its box in CSS pixels."""
        return self.driver.execute_script(
            "const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return [c.width, c.height, Math.round(r.width), Math.round(r.height)];")

    def wait(self, condition, seconds=30, what="the page"):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {seconds} s for {what}; the program is at {self.where_or_state()}")
            time.sleep(0.02)

    def where_or_state(self):
        try:
            return self.where()
        except Exception:  # the program is not there (a problem, a farewell)
            return self.state()

    def settled(self, seconds=10):
        """Waits until the screen the player is on is built and drawn, with
        no change or repaint to come, and returns where the player is."""
        return self.wait(lambda: (lambda w: not w["pending"] and w)(self.where()), seconds, "the screen to settle")

    # ---- the player's actions
    def key(self, name, ctrl=False):
        chain = ActionChains(self.driver)
        if ctrl:
            chain.key_down(Keys.CONTROL)
        chain.send_keys(KEYS.get(name, name))
        if ctrl:
            chain.key_up(Keys.CONTROL)
        chain.perform()

    def click(self, target):
        # Two clicks at one place within the double-click time make a double
        # click, whose second click the program withholds when the first one
        # changed the screen: a player's clicks on two screens are apart.
        time.sleep(0.6)
        x, y = self.where()["targets"][target]
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                        {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def tap(self, target):
        time.sleep(0.6)  # as for click
        x, y = self.where()["targets"][target]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def resize(self, width, height, density=1, mobile=False):
        """The viewport's size in CSS pixels; `mobile`: a phone's screen,
        held upright or sideways as the size says, whose page may be zoomed."""
        metrics = {"width": width, "height": height, "deviceScaleFactor": density, "mobile": mobile}
        if mobile:
            metrics["screenOrientation"] = ({"type": "portraitPrimary", "angle": 0} if height > width
                                            else {"type": "landscapePrimary", "angle": 90})
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)

    def pinch(self, x, y, spread):
        """Two fingers: one put down at (x, y), a second beside it, then
        drawn apart by `spread` CSS pixels, and both lifted."""
        def fingers(apart):
            return [{"x": x, "y": y, "id": 0}, {"x": x + 20 + apart, "y": y + 20 + apart, "id": 1}]
        touch = lambda kind, points: self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                                 {"type": kind, "touchPoints": points})
        touch("touchStart", fingers(0)[:1])
        touch("touchStart", fingers(0))
        for apart in range(10, spread + 1, 10):
            touch("touchMove", fingers(apart))
        touch("touchEnd", [])

    def zoom(self):
        """How far the page is zoomed in (1: not at all)."""
        return self.driver.execute_script("return window.visualViewport.scale")

    def screenshot(self):
        """The viewport as a PNG."""
        return self.driver.get_screenshot_as_png()

    def console(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]


def play_to_verdict(page, act, answer="1", seconds=120):
    """Plays from the introduction to the verdict: `act(page, what)` presses
    what ("main" or "answer<N>"), and waits for it to take effect. Returns
    the number of questions answered."""
    deadline = time.monotonic() + seconds
    answered = 0
    while True:
        where = page.settled()
        if where["screen"] == "verdict":
            return answered
        if time.monotonic() > deadline:
            raise AssertionError(f"no verdict after {seconds} s: the program is at {where}")
        if where["screen"] == "question":
            act(page, "answer" + answer)
            page.wait(lambda: page.where()["answered"] > where["answered"] or page.where()["screen"] != "question",
                      10, f"answer {answer} to be taken on {where['status']}")
            answered += 1
        else:  # the introduction, or a page of the answers review
            act(page, "main")
            page.wait(lambda: page.where()["status"] != where["status"] or page.where()["screen"] != where["screen"],
                      10, f"the main button to act on {where['status']}")


def by_keys(page, what):
    page.key("Enter" if what == "main" else what.replace("answer", ""))


def by_clicks(page, what):
    page.click(what)


def by_taps(page, what):
    page.tap(what)


def png_image(data):
    from PIL import Image
    return Image.open(io.BytesIO(data)).convert("RGB")
