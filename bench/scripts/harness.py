"""Shared pieces of the measuring scripts: a private Xvfb server, timed runs
of a child with its peak memory, CPU time from /proc, medians and tables.

Every child runs with no stdin, on the X11 driver and Mesa's software
renderer, so the figures do not depend on the machine's own display."""

import atexit
import contextlib
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass
from statistics import median

SIZES = ("1280x800", "1920x1080")


class HarnessError(Exception):
    """A measurement that cannot go on: the message says why."""


# ---------------------------------------------------------------- signals

def exit_on_signals():
    """Turns SIGTERM and SIGHUP into SystemExit, so that every context manager
    below stops its Xvfb server and its child on the way out."""
    def leave(signum, _frame):
        raise SystemExit(128 + signum)
    for s in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, leave)


# ---------------------------------------------------------------- Xvfb

def parse_size(text):
    """'1280x800' -> (1280, 800); HarnessError on anything else."""
    try:
        w, h = (int(part) for part in text.lower().split("x"))
    except ValueError:
        raise HarnessError(f"not a size: {text!r} (expected WIDTHxHEIGHT)") from None
    if not (1 <= w <= 8192 and 1 <= h <= 8192):
        raise HarnessError(f"size out of range: {text}")
    return w, h


def read_display_number(fd, server, log_path, timeout=20.0):
    """Waits for Xvfb to write its display number to `fd` (it does so once it
    accepts connections); HarnessError if it dies or stays silent."""
    text = b""
    deadline = time.monotonic() + timeout
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or server.poll() is not None:
            with open(log_path, errors="replace") as log:
                raise HarnessError("Xvfb did not start:\n" + log.read())
        ready, _, _ = select.select([fd], [], [], min(left, 0.2))
        if ready:
            chunk = os.read(fd, 64)
            if not chunk:
                server.wait(timeout=5)
                continue
            text += chunk
    return int(text.strip())


@contextlib.contextmanager
def xvfb(size):
    """Runs a private Xvfb server of `size` ('WIDTHxHEIGHT', 24-bit) on a free
    display number and yields the environment for children that use it.
    The server is stopped on every way out."""
    w, h = parse_size(size)
    with tempfile.TemporaryDirectory(prefix="vorlix-xvfb-") as folder:
        log_path = os.path.join(folder, "xvfb.log")
        read_end, write_end = os.pipe()
        try:
            with open(log_path, "wb") as log:
                server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{w}x{h}x24",
                     "-nolisten", "tcp", "-noreset"],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(write_end,))
        except OSError as e:
            os.close(read_end)
            raise HarnessError(f"cannot start Xvfb: {e}") from None
        finally:
            os.close(write_end)
        try:
            display = read_display_number(read_end, server, log_path)
            yield child_environment(display)
        finally:
            os.close(read_end)
            stop(server)


_config_home = None


def config_home():
    """A configuration folder of the measurements' own, made once: no choice
    the user kept (a test, an ordinary window) changes what is measured."""
    global _config_home
    if _config_home is None:
        _config_home = tempfile.mkdtemp(prefix="vorlix-bench-config-")
        atexit.register(shutil.rmtree, _config_home, True)
    return _config_home


def child_environment(display):
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(DISPLAY=f":{display}", SDL_VIDEODRIVER="x11", LIBGL_ALWAYS_SOFTWARE="1", XDG_CONFIG_HOME=config_home())
    return env


def stop(process, grace=5.0):
    """Ends a child: SIGTERM, then SIGKILL after `grace` seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# ---------------------------------------------------------------- runs

@dataclass
class Run:
    seconds: float      # wall time from start to exit
    peak_rss_kib: int   # the child's maximum resident set size
    output: str         # what it wrote to stdout


def timed_run(command, env, cwd, timeout=120.0, statuses=(0,)):
    """Runs `command` to its end; returns its wall time, peak RSS and output.
    HarnessError if it cannot start, outlives `timeout` or exits with a
    status not in `statuses`."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        try:
            child = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                     stdout=out, stderr=err)
        except OSError as e:
            raise HarnessError(f"cannot start {command[0]}: {e}") from None
        status, usage = wait_with_usage(child, timeout)
        seconds = time.perf_counter() - start
        out.seek(0)
        err.seek(0)
        if status not in statuses:
            raise HarnessError(f"{' '.join(command)} exited with status {status}:\n"
                               + err.read().decode(errors="replace"))
        return Run(seconds, usage.ru_maxrss, out.read().decode(errors="replace"))


def wait_with_usage(child, timeout):
    """Waits for `child` and returns (exit status, its resource usage); a child
    that outlives `timeout` is killed and reported. The wait blocks, so the
    harness takes no CPU from the child it measures."""
    expired = threading.Event()

    def expire():
        expired.set()
        child.kill()
    timer = threading.Timer(timeout, expire)
    timer.start()
    try:
        _, status, usage = os.wait4(child.pid, 0)
    except BaseException:
        stop(child)
        raise
    finally:
        timer.cancel()
    child.returncode = os.waitstatus_to_exitcode(status)
    if expired.is_set():
        raise HarnessError(f"{child.args[0]} still ran after {timeout:.0f} s")
    return child.returncode, usage


def cpu_seconds(pid):
    """User plus system CPU time of a running process, all its threads, from
    /proc/<pid>/stat; HarnessError once the process is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        raise HarnessError(f"process {pid} ended before the measurement did") from None
    # The command name may hold spaces and parentheses: fields count from the last ')'.
    fields = stat[stat.rindex(")") + 2:].split()
    utime, stime = int(fields[11]), int(fields[12])
    return (utime + stime) / os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------- output

def mib(kib):
    return kib / 1024.0


def fail(message):
    print(f"{os.path.basename(sys.argv[0])}: {message}", file=sys.stderr)
    return 1


def main_guard(main):
    """Runs `main` with signal handling; a HarnessError becomes status 1."""
    exit_on_signals()
    try:
        return main()
    except HarnessError as e:
        return fail(str(e))
    except KeyboardInterrupt:
        return 130


__all__ = ["SIZES", "HarnessError", "parse_size", "xvfb", "stop", "Run", "timed_run",
           "cpu_seconds", "median", "mib", "fail", "main_guard"]
