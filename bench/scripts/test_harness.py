#!/usr/bin/env python3
"""Tests of the yardstick and the measuring scripts, each under a private
Xvfb server. VORLIX_YARDSTICK names the yardstick, VORLIX_DATA the data root.

  test_harness.py [unittest arguments, e.g. Pictures or Scripts]"""

import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
from harness import xvfb  # noqa: E402

YARDSTICK = os.environ.get("VORLIX_YARDSTICK", "")
DATA = os.path.abspath(os.environ.get("VORLIX_DATA", os.path.join(HERE, "..", "..", "data")))
SANITIZER_REPORT = re.compile(r"Sanitizer|runtime error")


def script(name, *args, timeout=300):
    return subprocess.run([os.path.join(HERE, name), *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=timeout)


def write_executable(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def children(pid):
    """Pids of the direct children of `pid`, over all its threads."""
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as f:
            found += [int(p) for p in f.read().split()]
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


# ---------------------------------------------------------------- the yardstick

class Pictures(unittest.TestCase):
    """The yardstick decodes the shipped pictures and refuses broken ones with
    a message naming the file, never with a crash or a sanitizer report."""

    @classmethod
    def setUpClass(cls):
        cls.xvfb = xvfb("320x200")
        cls.env = cls.xvfb.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.__exit__(None, None, None)

    def run_on(self, data, *args):
        return subprocess.run([YARDSTICK, "--data", data, *args], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=120)

    def data_copy(self, folder):
        shutil.copytree(os.path.join(DATA, "intf_gfx"), os.path.join(folder, "intf_gfx"))
        return folder

    def test_shipped_pictures_fill_the_usable_area(self):
        done = self.run_on(DATA, "--frames", "3", "--quads", "11")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"frame_median_ms=\d+\.\d+ frames=3 quads=11 size=320x200")

    def test_broken_pictures(self):
        font = os.path.join(DATA, "intf_gfx", "font.bmp")
        with open(font, "rb") as f:
            bmp = f.read()
        with open(os.path.join(DATA, "intf_gfx", "backgr.jpg"), "rb") as f:
            jpeg = f.read()

        def patched(at, fmt, value):
            return bmp[:at] + struct.pack(fmt, value) + bmp[at + struct.calcsize(fmt):]
        height = struct.unpack_from("<i", bmp, 22)[0]
        cases = [  # file, new content (None: removed), expected message or None for success
            ("screen.jpg", None, "screen.jpg: cannot open the file"),
            ("font.bmp", b"XX" + bmp[2:], "font.bmp: not a BMP file"),
            ("font.bmp", bmp[:40], "font.bmp: not a BMP file"),
            ("font.bmp", bmp[:1000], "font.bmp: BMP pixel data is cut short"),
            ("font.bmp", patched(10, "<I", 0xFFFFFFF0), "font.bmp: BMP pixel data is cut short"),
            ("font.bmp", patched(28, "<H", 24), "font.bmp: not an uncompressed 8-bit BMP"),
            ("font.bmp", patched(30, "<I", 1), "font.bmp: not an uncompressed 8-bit BMP"),
            ("font.bmp", patched(18, "<i", 100000), "font.bmp: unsupported BMP size"),
            ("font.bmp", patched(18, "<i", -256), "font.bmp: unsupported BMP size"),
            ("font.bmp", patched(22, "<i", -height), None),  # rows stored top down
            ("backgr.jpg", b"not a picture" * 10, "backgr.jpg: Not a JPEG file"),
            ("backgr.jpg", jpeg[:100], "backgr.jpg:"),
            ("backgr.jpg", jpeg[:len(jpeg) // 2], None),  # libjpeg greys the missing rows
        ]
        for name, content, message in cases:
            with self.subTest(file=name, message=message), tempfile.TemporaryDirectory() as d:
                data = self.data_copy(d)
                path = os.path.join(data, "intf_gfx", name)
                os.remove(path)
                if content is not None:
                    with open(path, "wb") as f:
                        f.write(content)
                done = self.run_on(data)
                self.assertNotRegex(done.stderr, SANITIZER_REPORT)
                if message is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertIn("vorlix-yardstick: " + data, done.stderr)
                    self.assertIn(message, done.stderr)

    def test_bad_usage(self):
        for args in (["--frames", "3"], ["--data"], ["--data", DATA, "--frames", "-1"],
                     ["--data", DATA, "--quads", "12x"], ["--data", DATA, "--idle", "soon"],
                     ["--data", DATA, "--colour", "red"]):
            with self.subTest(args=args):
                done = subprocess.run([YARDSTICK, *args], stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn("usage: vorlix-yardstick", done.stderr)


# ---------------------------------------------------------------- the scripts

class Scripts(unittest.TestCase):
    """The measuring scripts run their children under their own Xvfb, report
    figures in their documented form, report failures, and leave nothing
    running behind them."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        # Stands in for the program: the yardstick itself, whatever the arguments.
        self.program = write_executable(self.folder, "program",
                                        f'#!/bin/sh\nexec "{YARDSTICK}" --data "{DATA}"\n')

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_startup_pairs(self):
        done = script("measure-startup", "--program", self.program, "--yardstick", YARDSTICK,
                      "--data", DATA, "--pairs", "2", "--sizes", "320x200")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("start-up at 320x200, median of 2 pairs", done.stdout)
        for name in ("program", "yardstick"):
            self.assertRegex(done.stdout, name + r" +\d+\.\d ms   peak RSS +[1-9]\d*\.\d MiB")
        self.assertRegex(done.stdout, r"ratio +\d+\.\d\d +peak RSS +\d+\.\d\d")

    def test_startup_reports_a_failing_program(self):
        failing = write_executable(self.folder, "failing", "#!/bin/sh\necho broken >&2\nexit 3\n")
        done = script("measure-startup", "--program", failing, "--yardstick", YARDSTICK,
                      "--data", DATA, "--pairs", "1", "--sizes", "320x200")
        self.assertEqual(done.returncode, 1)
        self.assertIn("exited with status 3", done.stderr)
        self.assertIn("broken", done.stderr)

    def test_startup_refuses_a_bad_size(self):
        done = script("measure-startup", "--program", self.program, "--yardstick", YARDSTICK,
                      "--sizes", "320x200,wide")
        self.assertEqual(done.returncode, 1)
        self.assertIn("not a size: 'wide'", done.stderr)

    def test_frames_at_each_size(self):
        done = script("measure-frames", "--yardstick", YARDSTICK, "--data", DATA,
                      "--frames", "3", "--quads", "50", "--runs", "2",
                      "--sizes", "320x200,400x240")
        self.assertEqual(done.returncode, 0, done.stderr)
        for size in ("320x200", "400x240"):
            self.assertRegex(done.stdout, rf"frames at {size} \(window {size}\), 50 quads: "
                                          r"\d+\.\d\d ms per frame, median of 2 runs of 3 frames "
                                          r"\(\d+\.\d\d, \d+\.\d\d\)")

    def test_idle_of_a_running_program(self):
        done = script("measure-idle", "--size", "320x200", "--settle", "1", "--seconds", "1",
                      "--", YARDSTICK, "--data", DATA, "--idle", "60")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"idle at 320x200: \d+\.\d\d% of a core over 1 s "
                                      r"\(vorlix-yardstick\)")

    def test_idle_reports_a_program_that_ends(self):
        done = script("measure-idle", "--size", "320x200", "--settle", "30", "--seconds", "1",
                      "--", YARDSTICK, "--data", DATA)
        self.assertEqual(done.returncode, 1)
        self.assertIn("ended before the measurement did (status 0)", done.stderr)

    def test_terminated_harness_stops_its_server_and_program(self):
        harness = subprocess.Popen(
            [os.path.join(HERE, "measure-idle"), "--size", "320x200", "--settle", "60", "--",
             YARDSTICK, "--data", DATA, "--idle", "120"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + 60
            while len(children(harness.pid)) < 2 and time.monotonic() < deadline:
                time.sleep(0.1)
            started = children(harness.pid)
            self.assertEqual(len(started), 2, "Xvfb and the program should both run")
            harness.send_signal(signal.SIGTERM)
            harness.wait(timeout=30)
        finally:
            if harness.poll() is None:
                harness.kill()
                harness.wait()
            harness.stderr.close()
        self.assertEqual(harness.returncode, 128 + signal.SIGTERM)
        self.assertEqual([pid for pid in started if alive(pid)], [])


if __name__ == "__main__":
    if not os.access(YARDSTICK, os.X_OK):
        sys.exit("test_harness.py: set VORLIX_YARDSTICK to the yardstick's path")
    unittest.main()
