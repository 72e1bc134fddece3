#!/usr/bin/python3
"""The browser edition in headless Chromium: the built page (make web) served
on 127.0.0.1 and played as a player plays it.

    VORLIX_WEB_PAGE=build/web VORLIX_SCREENS=tests/screens/references \\
        [VORLIX_WEB_OUTPUT=DIR] browser_test.py [-v] [TestCase[.test]]

VORLIX_WEB_OUTPUT receives the screenshots of the compared screens and a
picture of where each differs from its desktop reference.
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_driver import Browser, Page, Server, by_clicks, by_keys, by_taps, play_to_verdict, png_image  # noqa: E402

PAGE = os.environ.get("VORLIX_WEB_PAGE", "")
SCREENS = os.environ.get("VORLIX_SCREENS", "")
OUTPUT = os.environ.get("VORLIX_WEB_OUTPUT") or tempfile.mkdtemp(prefix="vorlix-web-output-")

# What the browser's WebGL may differ by from the desktop's OpenGL under
# Xvfb, both on the CPU: a channel by at most CHANNEL_TOLERANCE; and the
# share of pixels beyond that at most PIXEL_SHARE_TOLERANCE.
CHANNEL_TOLERANCE = 24
PIXEL_SHARE_TOLERANCE = 0.002

browser = None
server = None


def setUpModule():
    global browser, server
    if not os.path.isfile(os.path.join(PAGE, "vorlix.wasm")):
        raise unittest.SkipTest(f"no built page in '{PAGE}' (make web)")
    server = Server(PAGE)
    browser = Browser()


def tearDownModule():
    if browser:
        browser.close()
    if server:
        server.close()


def open_page(query="", **size):
    return Page(browser, server.url + "index.html" + query, **size)


class Loading(unittest.TestCase):
    def test_the_page_says_what_it_is_and_shows_the_introduction(self):
        page = open_page()
        self.assertEqual(page.state(), "shown", page.message())
        driver = page.driver
        self.assertIn("Vorlix", driver.title)
        self.assertTrue(driver.execute_script(
            "return document.querySelector('meta[name=description]').content.length > 40"))
        self.assertEqual(driver.execute_script("return document.querySelector('link[rel=icon]').href"),
                         server.url + "icon.png")
        self.assertTrue(os.path.isfile(os.path.join(PAGE, "icon.png")))
        self.assertIn("JavaScript", driver.execute_script("return document.querySelector('noscript').textContent"))
        where = page.settled()
        self.assertEqual(where["screen"], "introduction")
        self.assertEqual(where["status"], "Полный тест: 27 вопросов")
        self.assertGreaterEqual(where["frames"], 1)

    def test_the_address_picks_the_test(self):
        cases = [("?test=selka", "Короткий тест «Селька»"), ("?test=VESK", "Короткий тест «Веск»"),
                 ("?test=alt_varno", "Полный тест, иной подсчёт"),
                 ("?test=nonsense", "Полный тест: 27 вопросов"), ("?test=", "Полный тест: 27 вопросов")]
        for query, status in cases:
            with self.subTest(query=query):
                page = open_page(query)
                self.assertTrue(page.settled()["status"].startswith(status), page.where())
                if query == "?test=nonsense":
                    self.assertTrue(any("not a test" in line for line in page.console()))
                    self.assertIn("Теста «nonsense» нет", page.where()["notice"] or "", "said on the page too")

    def test_a_data_package_that_cannot_be_loaded_is_said_on_the_page(self):
        broken = tempfile.mkdtemp(prefix="vorlix-no-data-")
        try:
            for name in os.listdir(PAGE):
                if name != "vorlix.data":
                    os.symlink(os.path.join(os.path.abspath(PAGE), name), os.path.join(broken, name))
            other = Server(broken)
            try:
                page = Page(browser, other.url + "index.html")
                self.assertEqual(page.state(), "problem")
                self.assertIn("vorlix.data", page.message())
            finally:
                other.close()
        finally:
            shutil.rmtree(broken)


    def test_a_browser_without_webgl_is_told_so(self):
        other = Browser(flags=("--disable-webgl", "--disable-3d-apis"))
        try:
            page = Page(other, server.url + "index.html")
            self.assertEqual(page.state(), "problem")
            self.assertIn("WebGL", page.message())
        finally:
            other.close()


class Playing(unittest.TestCase):
    def test_every_test_by_keys(self):
        for query, questions in (("", 27), ("?test=alt_varno", 27), ("?test=selka", None), ("?test=vesk", None)):
            with self.subTest(test=query or "varno"):
                page = open_page(query)
                answered = play_to_verdict(page, by_keys)
                where = page.where()
                if questions:
                    self.assertEqual(answered, questions)
                self.assertIsNotNone(where["winner"], where)
                self.assertIn("Ctrl+S", where["status"])
                page.key("Tab")
                page.wait(lambda: page.settled()["screen"] == "ranking", 10, "the whole ranking")
                page.key("Escape")
                page.wait(lambda: page.settled()["screen"] == "verdict", 10, "the verdict again")

    def test_selka_by_clicks_and_by_taps(self):
        for act in (by_clicks, by_taps):
            with self.subTest(act=act.__name__):
                page = open_page("?test=selka")
                self.assertGreater(play_to_verdict(page, act, answer="2"), 0)
                self.assertIsNotNone(page.where()["winner"])
                for screen in ("ranking", "verdict"):
                    act(page, "ranking")
                    page.wait(lambda: page.settled()["screen"] == screen, 10, screen)

    def test_backspace_and_the_back_button_take_an_answer_back(self):
        page = open_page()
        page.key("Enter")
        page.wait(lambda: page.where()["screen"] == "question")
        for key in ("1", "2"):
            before = page.settled()["answered"]
            page.key(key)
            page.wait(lambda: page.where()["answered"] == before + 1)
        page.key("Backspace")
        where = page.wait(lambda: page.settled()["row"] == 1 and page.where()["answered"] == 1 and page.where())
        self.assertEqual(where["status"], "вопрос 2 из 27")
        page.click("back")
        where = page.wait(lambda: page.settled()["answered"] == 0 and page.where())
        self.assertEqual(where["status"], "вопрос 1 из 27")

    def test_escape_says_goodbye_on_the_page(self):
        page = open_page()
        page.key("Enter")
        page.wait(lambda: page.where()["screen"] == "question")
        page.key("1")
        page.wait(lambda: page.where()["answered"] == 1)
        page.key("Escape")
        page.wait(lambda: page.settled()["leaving"], 10, "the question before leaving")
        page.key("Escape")
        page.wait(lambda: page.state() == "farewell", 10, "the farewell")
        self.assertIn("Конец связи", page.message())
        self.assertTrue(page.driver.execute_script("return document.getElementById('canvas').hidden"))


class Window(unittest.TestCase):
    def test_the_canvas_follows_the_window_and_its_pixel_density(self):
        page = open_page()
        page.settled()
        for width, height, density in ((800, 600, 1), (700, 900, 2), (1280, 704, 1.5)):
            with self.subTest(size=(width, height, density)):
                frames = page.where()["frames"]
                page.resize(width, height, density)
                expected = [round(width * density), round(height * density), width, height]
                page.wait(lambda: page.canvas_size() == expected and page.where()["frames"] > frames, 10,
                          f"the canvas to become {expected}")
        # At a density of 1.5 a click still lands where the button is drawn.
        page.settled()
        page.click("main")
        page.wait(lambda: page.where()["screen"] == "question", 10, "the first question")

    def test_ctrl_s_downloads_the_verdict(self):
        page = open_page("?test=selka")
        play_to_verdict(page, by_keys)
        where = page.where()
        before = set(os.listdir(browser.downloads))
        page.key("s", ctrl=True)
        name = page.wait(lambda: next((n for n in set(os.listdir(browser.downloads)) - before
                                       if n.endswith(".png")), None), 20, "the download")
        self.assertRegex(name, rf"^vorlix-{where['winner']}-\d{{8}}-\d{{6}}(-\d+)?\.png$")
        time.sleep(0.5)  # Chromium renames the finished file into place; let it close it
        with open(os.path.join(browser.downloads, name), "rb") as f:
            picture = png_image(f.read())
        self.assertEqual(picture.size, (1280, 704))
        shot = png_image(page.screenshot()).resize(picture.size)
        worst = max_difference(picture, shot, skip_caption=True, skip_buttons=True)
        self.assertLess(worst[0], 0.02, f"the download differs from the window on {worst}")
        self.assertGreater(max_difference(picture, shot, skip_caption=True, skip_buttons=False)[0], 0.002,
                           "the download shows no buttons, the window does")


class Phone(unittest.TestCase):
    """A phone 390x844 CSS px at a density of 3, played by touch alone."""

    UPRIGHT = (390, 844)

    def setUp(self):
        browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def tearDown(self):
        browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def open(self, query=""):
        return open_page(query, width=self.UPRIGHT[0], height=self.UPRIGHT[1], density=3, mobile=True)

    def test_a_whole_test_by_taps_upright_then_turned_sideways_on_the_verdict(self):
        page = self.open()
        self.assertEqual(page.settled()["layout"], [360, 780], "the portrait layout")
        os.makedirs(OUTPUT, exist_ok=True)
        pitches = []

        def tap(page, what):
            where = page.where()
            if where["screen"] == "question":  # its answers a finger apart
                ys = [where["targets"][f"answer{n}"][1] for n in range(1, 11) if f"answer{n}" in where["targets"]]
                pitches.extend(b - a for a, b in zip(ys, ys[1:]))
            by_taps(page, what)

        self.assertEqual(play_to_verdict(page, tap, seconds=300), 27)
        self.assertGreaterEqual(min(pitches), 44, "an answer's target is 44 CSS px high at least")
        verdict = page.settled()
        self.assertIsNotNone(verdict["winner"])
        png_image(page.screenshot()).save(os.path.join(OUTPUT, "phone-upright-verdict.png"))

        for (width, height), layout in (((844, 390), [640, 352]), (self.UPRIGHT, [360, 780])):
            frames = page.where()["frames"]
            page.resize(width, height, 3, mobile=True)
            where = page.wait(lambda: (lambda w: w["layout"] == layout and w["frames"] > frames and not w["pending"]
                                       and w)(page.where()), 10, f"the layout {layout}")
            self.assertEqual((where["screen"], where["winner"], where["answered"]),
                             (verdict["screen"], verdict["winner"], verdict["answered"]), "the run is kept")
            self.assertEqual(page.canvas_size(), [width * 3, height * 3, width, height])
            png_image(page.screenshot()).save(os.path.join(OUTPUT, f"phone-{width}x{height}-verdict.png"))
        page.tap("ranking")
        page.wait(lambda: page.settled()["screen"] == "ranking", 10, "the whole ranking by a tap")

    def test_two_fingers_zoom_the_page_and_choose_nothing(self):
        page = self.open()
        page.settled()
        page.tap("main")
        where = page.wait(lambda: (lambda w: w["screen"] == "question" and not w["pending"] and w)(page.where()))
        x, y = where["targets"]["answer2"]
        page.pinch(x, y, 200)
        page.wait(lambda: page.zoom() > 1.5, 10, "the pinch to zoom the page")
        time.sleep(0.5)
        self.assertEqual((page.where()["screen"], page.where()["answered"]), ("question", 0),
                         "the fingers on an answer did not choose it")


def max_difference(a, b, skip_caption=False, skip_buttons=False):
    """(share of pixels beyond CHANNEL_TOLERANCE, largest channel difference,
    where it is) between two pictures of one size."""
    from PIL import ImageChops
    diff = ImageChops.difference(a, b)
    if skip_caption:  # the save note replaces the caption bar's text
        diff.paste((0, 0, 0), (0, 0, a.size[0], a.size[1] * 48 // 704))
    if skip_buttons:  # a saved picture has the program's name where the buttons stand
        diff.paste((0, 0, 0), (0, a.size[1] * 632 // 704, a.size[0], a.size[1]))
    channels = diff.split()
    largest = max(c.getextrema()[1] for c in channels)
    beyond = sum(1 for p in zip(*[c.getdata() for c in channels]) if max(p) > CHANNEL_TOLERANCE)
    where = None
    if largest:
        for c in channels:
            if c.getextrema()[1] == largest:
                where = c.point(lambda v, m=largest: 255 if v == m else 0).getbbox()
                break
    return beyond / (a.size[0] * a.size[1]), largest, where


class Screens(unittest.TestCase):
    """The shipped screens against the desktop's references: at 1280x704,
    and upright at 360x780 CSS px and a density of 2 (the references at
    720x1560)."""

    def play_and_compare(self, size, **viewport):
        if not os.path.isdir(SCREENS):
            self.skipTest(f"no references in '{SCREENS}'")
        page = open_page(**viewport)
        os.makedirs(OUTPUT, exist_ok=True)

        def compare(name):
            time.sleep(0.3)
            page.settled()
            shot = png_image(page.screenshot())
            with open(os.path.join(SCREENS, size, name + ".png"), "rb") as f:
                reference = png_image(f.read())
            shot.save(os.path.join(OUTPUT, f"{size}-{name}.png"))
            share, largest, where = max_difference(shot, reference)
            report = (f"{size} {name}: {share * 100:.3f}% of pixels beyond {CHANNEL_TOLERANCE}, "
                      f"largest difference {largest} in {where}")
            print(report, file=sys.stderr)
            self.assertLessEqual(share, PIXEL_SHARE_TOLERANCE, report)

        page.key("1")  # the test played: a keyboard is there, as on the desktop from the start
        page.wait(lambda: page.settled()["screen"] == "introduction")
        compare("shipped-introduction")
        page.key("Enter")
        page.wait(lambda: page.where()["screen"] == "question")
        compare("shipped-question")
        play_to_verdict(page, by_keys)
        compare("shipped-verdict")
        page.key("Tab")
        page.wait(lambda: page.where()["screen"] == "ranking")
        compare("shipped-ranking")

    def test_the_shipped_screens_look_as_on_the_desktop(self):
        self.play_and_compare("1280x704")

    def test_the_shipped_screens_upright_look_as_on_the_desktop(self):
        self.play_and_compare("720x1560", width=360, height=780, density=2)


if __name__ == "__main__":
    unittest.main()
