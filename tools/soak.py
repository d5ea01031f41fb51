#!/usr/bin/env python3
"""Soak: drives the built program with random performer input for a given time and reports.

Usage: python3 tools/soak.py [--program build/ondaluz] [--data DIR] [--minutes 5] [--restarts 3]
                             [--restart-minutes 1] [--rate 12] [--seed N] [--keep]

The program runs in a scratch working directory (the demo data made there by tools/make_data.sh,
or the entries of --data linked in), on an X server of its own, with a test camera source. One
main run lasts --minutes; then the program is started again --restarts times for
--restart-minutes each. Every run gets random keyboard commands (console text for 'T' fed
through a pipe, one line ready before each 'T'), clicks on the click areas, the lists, the
browser and the GUI panels of every screen, drags over the panels and anywhere on the control
screen, then Escape, which must end it with status 0.

At the end a block of figures: actions sent, frames drawn (counted by tools/soak_frame_counter.c,
built into the scratch directory and preloaded: it counts every frame shown), resident memory
after one minute and at the end of each run (medians over 30 s, with the single samples beside
them), how each run ended, sanitizer reports in its output, and whether a snapshot file that
existed before a run (two decoys are put there first) was changed or removed. Exit status 0 when
every goal is met (clean exits, no stall, no sanitizer report, no snapshot changed, main-run
memory growth within 10 %; memory is not judged on a sanitizer build), 1 when one is missed, 2
when the soak could not be set up.

A sanitizer build (cmake -DONDALUZ_SANITIZE=address,undefined) is run the same way; the leak
suppressions of tools/soak_lsan.supp are used unless LSAN_OPTIONS is set.
"""
import argparse
import glob
import hashlib
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
import check_regions  # noqa: E402  (the click areas of each screen)

CONTROL_WIDTH, HEIGHT = 1024, 768
CAMERA_SOURCE = "videotestsrc is-live=true pattern=ball"
FRAME_COUNTER_SOURCE = os.path.join(TOOLS, "soak_frame_counter.c")  # preloaded frame counter
RSS_SAMPLE_SECONDS = 5        # how often resident memory and CPU time are read
START_FIGURE_SECONDS = 60     # resident memory is compared from this point of a run
FIGURE_WINDOW_SECONDS = 30    # a memory figure is the median of the samples over this long
MEMORY_GOAL = 0.10            # allowed growth of the main run's resident memory
SNAPSHOT_EVERY = 20.0         # at most one snapshot key per this many seconds (files add up)
CONSOLE_TEXT_EVERY = 5.0      # at most one console text entry per this many seconds
ALLOCATOR_FRAME = re.compile(r"asan_|__interceptor_|^g_(try_)?(malloc|malloc0|realloc|slice_alloc|slice_alloc0|new|strdup)"
                             r" |^operator |^std::allocator|__gnu_cxx::new_allocator")
SANITIZER_PATTERNS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                      "WARNING: AddressSanitizer")

# Settings for a sanitizer build, unless already set: GLib's slice allocator off so objects that
# GStreamer allocates for us (messages, elements, buffers) are seen when they leak, and the
# library leaks of tools/soak_lsan.supp suppressed. Stacks come from the fast unwinder, which
# stops at the first library built without frame pointers; whole stacks
# (ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0) make start-up take minutes, so they are
# for a short look at one report, best with GALLIUM_DRIVER=softpipe.
SANITIZER_ENVIRONMENT = {
    "ASAN_OPTIONS": "detect_leaks=1",
    "UBSAN_OPTIONS": "print_stacktrace=1",
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=1" % os.path.join(TOOLS, "soak_lsan.supp"),
    "G_SLICE": "always-malloc",
    "G_DEBUG": "gc-friendly",
}

# Mesa's software GL driver. The GLX library unloads it when the display closes, before the leak
# check at exit: its buffers would then show as leaks from an unknown module. Preloaded, it stays.
GL_DRIVERS = "/usr/lib/*/dri/swrast_dri.so"


def sanitizerEnvironment(program):
    """SANITIZER_ENVIRONMENT, with the GL driver preloaded after the sanitizer runtime (which
    must come first in the list of libraries)."""
    env = dict(SANITIZER_ENVIRONMENT)
    runtime = re.search(r"(\S*libasan\.so\S*) => (\S+)",
                        subprocess.run(["ldd", program], capture_output=True, text=True).stdout)
    drivers = glob.glob(GL_DRIVERS)
    if runtime and drivers:
        env["LD_PRELOAD"] = "%s:%s" % (runtime.group(2), drivers[0])
    return env


# Keyboard commands as xdotool key names, with how often each is picked. 's' and 'T' are
# handled apart (rate-limited); Escape is only sent at the planned end of a run.
KEYS = ([(str(d), 3) for d in range(1, 9)] + [("9", 1), ("0", 1)]
        + [("BackSpace", 3), ("Return", 3), ("space", 2), ("Up", 2), ("Down", 2), ("Left", 2),
           ("Right", 2), ("Prior", 2), ("Next", 2), ("Home", 1), ("End", 1)]
        + [("a", 2), ("i", 2), ("r", 3), ("k", 2), ("l", 2), ("R", 1), ("e", 1), ("w", 1),
           ("d", 1), ("p", 1), ("P", 1), ("F", 1), ("L", 1), ("M", 1), ("t", 1), ("U", 1),
           ("H", 2), ("n", 2), ("v", 1), ("f", 0.3), ("s", 1), ("T", 1)]
        + [("F%d" % k, 0.3) for k in range(1, 7)]
        + [("x", 0.2), ("Tab", 0.2), ("F9", 0.2), ("Delete", 0.2)])   # keys without a command

# Lines for the console text entry: short, empty, longer than the text holds, UTF-8.
TEXT_LINES = ["ondaluz", "", "luz da onda", "x" * 40, "noite de sexta 23:59", "ação, coração",
              "\t tab and spaces  ", "0123456789012345678901234567890"]


def log(message):
    print(message, flush=True)


class SetupError(Exception):
    pass


class XServer:
    """An Xvfb of its own: it picks a free display number itself (-displayfd)."""

    def __init__(self, logPath):
        readEnd, writeEnd = os.pipe()
        self.logFile = open(logPath, "w")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", "2048x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(writeEnd,), stdout=self.logFile, stderr=subprocess.STDOUT)
        os.close(writeEnd)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            ready, _, _ = select.select([readEnd], [], [], max(0.0, deadline - time.time()))
            if not ready:
                break
            chunk = os.read(readEnd, 16)
            if not chunk:
                break
            number += chunk
        os.close(readEnd)
        if not number.strip():
            self.stop()
            raise SetupError("Xvfb did not start (see %s)" % logPath)
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.logFile.close()


def fileHashes(folder):
    """SHA-256 of every snapshot file of the data folder, by name."""
    hashes = {}
    for path in sorted(glob.glob(os.path.join(folder, "snapshot_*.bmp"))):
        with open(path, "rb") as f:
            hashes[os.path.basename(path)] = hashlib.sha256(f.read()).hexdigest()
    return hashes


def writeDecoyBmp(path, colour):
    """A 2 x 2 BMP, put where the program's first snapshot names lie, to catch an overwrite."""
    row = bytes(colour) * 2 + b"\0\0"
    pixels = row * 2
    header = b"BM" + (54 + len(pixels)).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little")
    info = ((40).to_bytes(4, "little") + (2).to_bytes(4, "little") + (2).to_bytes(4, "little")
            + (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 24)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def prepareData(scratch, given):
    """The data folder under the scratch directory: generated, or the given folder's entries
    linked (snapshot files copied, so a run never writes into the given folder's own files)."""
    data = os.path.join(scratch, "data")
    if given:
        if not os.path.isdir(given):
            raise SetupError("no data folder %s" % given)
        os.mkdir(data)
        for name in sorted(os.listdir(given)):
            source = os.path.join(os.path.abspath(given), name)
            if re.fullmatch(r"snapshot_.*\.bmp", name):
                shutil.copy2(source, os.path.join(data, name))
            else:
                os.symlink(source, os.path.join(data, name))
    else:
        with open(os.path.join(scratch, "make_data.log"), "w") as out:
            try:
                status = subprocess.call(["bash", os.path.join(TOOLS, "make_data.sh"), data],
                                         stdout=out, stderr=subprocess.STDOUT, timeout=600)
            except subprocess.TimeoutExpired:
                status = -1
        if status != 0:
            raise SetupError("tools/make_data.sh failed (see %s/make_data.log)" % scratch)
    # Numbers 000 and 002 taken: the first snapshots of a run must skip them.
    for number, colour in ((0, (0, 0, 255)), (2, (0, 255, 0))):
        path = os.path.join(data, "snapshot_%03d.bmp" % number)
        if not os.path.exists(path):
            writeDecoyBmp(path, colour)
    return data


def clickAreas(rng):
    """Rectangles (x0, y0, x1, y1) that clicks and drags aim at: the click areas of the three
    screens, the list rows, the browser cells and the GUI panels."""
    areas = []
    for screen, regions in check_regions.SCREENS.items():
        areas += regions()[0]
        areas += check_regions.panel_boxes(screen)
    areas += [(0, 174, 359, 714)]                                    # folder and sound lists
    areas += [(11 + 70 * c, 201 + 54 * r, 79 + 70 * c, 253 + 54 * r) for r in range(9) for c in range(5)]
    # Clipped to the control screen.
    clipped = []
    for x0, y0, x1, y1 in areas:
        x0, x1 = max(0, x0), min(CONTROL_WIDTH - 1, x1)
        y0, y1 = max(0, y0), min(HEIGHT - 1, y1)
        if x0 <= x1 and y0 <= y1:
            clipped.append((x0, y0, x1, y1))
    rng.shuffle(clipped)
    return clipped


class Driver:
    """Random performer input through xdotool (XTEST events, the window under the pointer)."""

    def __init__(self, rng, display, areas):
        self.rng = rng
        self.env = dict(os.environ, DISPLAY=display)
        self.areas = areas
        self.keyNames = [k for k, _ in KEYS]
        self.keyWeights = [w for _, w in KEYS]
        self.counts = {"keys": 0, "clicks": 0, "drags": 0, "text lines": 0}

    def xdotool(self, *args):
        try:
            return subprocess.call(["xdotool"] + [str(a) for a in args], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10) == 0
        except subprocess.TimeoutExpired:
            return False

    def point(self):
        """A point of the control screen: mostly inside a click area, sometimes anywhere."""
        if self.rng.random() < 0.25:
            return self.rng.randint(0, CONTROL_WIDTH - 1), self.rng.randint(0, HEIGHT - 1)
        x0, y0, x1, y1 = self.rng.choice(self.areas)
        return self.rng.randint(x0, x1), self.rng.randint(y0, y1)

    def key(self, name):
        if self.xdotool("key", name):
            self.counts["keys"] += 1

    def click(self):
        x, y = self.point()
        button = 1 if self.rng.random() < 0.9 else 3
        if self.xdotool("mousemove", x, y, "click", button):
            self.counts["clicks"] += 1

    def drag(self):
        x, y = self.point()
        args = ["mousemove", x, y, "mousedown", 1]
        for _ in range(self.rng.randint(2, 6)):
            x = min(CONTROL_WIDTH - 1, max(0, x + self.rng.randint(-120, 120)))
            y = min(HEIGHT - 1, max(0, y + self.rng.randint(-60, 60)))
            args += ["sleep", 0.03, "mousemove", x, y]
        args += ["mouseup", 1]
        if self.xdotool(*args):
            self.counts["drags"] += 1

    def total(self):
        return sum(self.counts.values())


class Run:
    """One start of the program, driven until its end, then ended with Escape."""

    def __init__(self, number, args, scratch, display, driver):
        self.number = number
        self.args = args
        self.scratch = scratch
        self.driver = driver
        self.logs = os.path.join(scratch, "run%d" % number)
        os.makedirs(self.logs)
        self.frameFile = os.path.join(self.logs, "frames")
        env = dict(os.environ, DISPLAY=display, SOAK_FRAME_COUNT_FILE=self.frameFile)
        env.setdefault("ONDALUZ_CAMERA_SOURCE", CAMERA_SOURCE)
        if args.sanitized:
            env.update(sanitizerEnvironment(args.program), **{k: v for k, v in os.environ.items()
                                                              if k in SANITIZER_ENVIRONMENT or k == "LD_PRELOAD"})
        # The frame counter goes last: a sanitizer runtime must stay first in the list.
        env["LD_PRELOAD"] = ":".join(p for p in (env.get("LD_PRELOAD", ""), args.frameCounter) if p)
        self.stdoutPath = os.path.join(self.logs, "stdout.log")
        self.stderrPath = os.path.join(self.logs, "stderr.log")
        self.stdoutFile = open(self.stdoutPath, "w")
        self.stderrFile = open(self.stderrPath, "w")
        self.process = subprocess.Popen([args.program], cwd=scratch, env=env, stdin=subprocess.PIPE,
                                        stdout=self.stdoutFile, stderr=self.stderrFile)
        os.set_blocking(self.process.stdin.fileno(), False)   # a full pipe never stalls the soak
        self.started = time.time()
        self.linesWritten = 0     # console text lines written to the program's standard input
        self.consoleKeys = 0      # 'T' keys sent
        self.samples = []         # (seconds since start, VmRSS kB, CPU seconds)
        self.ending = "running"
        self.status = None
        self.stallTrace = None

    # -- what can be read of the process from outside --
    def alive(self):
        return self.process.poll() is None

    def sample(self):
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
            with open("/proc/%d/stat" % self.process.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except (OSError, AttributeError, IndexError, ValueError):
            return
        self.samples.append((time.time() - self.started, rss, cpu))

    def framesDrawn(self):
        # The counter writes its count about twice a second while frames are shown.
        try:
            with open(self.frameFile) as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return 0

    def secondsSinceLastFrame(self):
        since = self.started
        if os.path.exists(self.frameFile):
            since = max(since, os.path.getmtime(self.frameFile))
        return time.time() - since

    # -- driving --
    def findWindow(self, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline and self.alive():
            out = subprocess.run(["xdotool", "search", "--name", "^Ondaluz$"], env=self.driver.env,
                                 capture_output=True, text=True, timeout=10).stdout.split()
            if out and self.framesDrawn() > 0:
                return out[0]
            time.sleep(0.5)
        return None

    def consoleText(self):
        """One line ready in the pipe beyond every 'T' sent, then the 'T' key."""
        while self.linesWritten < self.consoleKeys + 2:
            line = self.driver.rng.choice(TEXT_LINES) + "\n"
            try:
                self.process.stdin.write(line.encode())
                self.process.stdin.flush()
            except (BlockingIOError, BrokenPipeError):
                return
            self.linesWritten += 1
            self.driver.counts["text lines"] += 1
        self.consoleKeys += 1
        self.driver.key("T")

    def drive(self, seconds):
        rng = self.driver.rng
        end = time.time() + seconds
        nextSample = 0.0
        nextProgress = time.time() + 60
        lastSnapshotKey = lastConsoleKey = 0.0
        while time.time() < end:
            now = time.time()
            if now >= nextSample:
                self.sample()
                nextSample = now + RSS_SAMPLE_SECONDS
            if not self.alive():
                self.ending = "died during the run"
                return
            if self.secondsSinceLastFrame() > self.args.stall_seconds:
                self.ending = "stalled (no frame for %d s)" % self.args.stall_seconds
                self.stallTrace = self.backtrace()
                return
            if now >= nextProgress:
                nextProgress = now + 60
                rss = self.samples[-1][1] // 1024 if self.samples else 0
                log("  run %d: %4.1f min, %d actions, %d frames, RSS %d MB"
                    % (self.number, (now - self.started) / 60, self.driver.total(), self.framesDrawn(), rss))
            action = rng.random()
            if action < 0.6:
                name = rng.choices(self.driver.keyNames, self.driver.keyWeights)[0]
                if name == "s":
                    if now - lastSnapshotKey < SNAPSHOT_EVERY:
                        continue
                    lastSnapshotKey = now
                if name == "T":
                    if now - lastConsoleKey < CONSOLE_TEXT_EVERY:
                        continue
                    lastConsoleKey = now
                    self.consoleText()
                else:
                    self.driver.key(name)
            elif action < 0.9:
                self.driver.click()
            else:
                self.driver.drag()
            pause = rng.uniform(0.5, 1.5) / self.args.rate - (time.time() - now)
            if pause > 0:
                time.sleep(pause)
        self.sample()

    def backtrace(self):
        """Every thread's stack of a stalled program, when gdb is there."""
        if not shutil.which("gdb"):
            return None
        path = os.path.join(self.logs, "stall_backtrace.txt")
        with open(path, "w") as out:
            try:
                subprocess.call(["gdb", "-p", str(self.process.pid), "-batch", "-ex", "thread apply all bt"],
                                stdout=out, stderr=subprocess.STDOUT, timeout=120)
            except subprocess.TimeoutExpired:
                pass
        return path

    def finish(self):
        """Escape, then a bounded wait for the process to end by itself."""
        if self.ending == "running":
            time.sleep(1.0)   # let the last actions land
            self.driver.xdotool("key", "Escape")
            try:
                self.status = self.process.wait(self.args.exit_seconds)
                self.ending = "exited" if self.status == 0 else "exited with status %d%s" % (
                    self.status, " (leak report)" if self.reportedLeaks() else "")
            except subprocess.TimeoutExpired:
                self.ending = "did not end within %d s of Escape" % self.args.exit_seconds
        if self.alive():
            self.process.kill()
            self.process.wait(30)
        if self.status is None:
            self.status = self.process.returncode
            if self.ending == "died during the run":
                self.ending = "died during the run (status %d)" % self.status
        self.close()

    def close(self):
        if self.alive():
            self.process.kill()
            self.process.wait(30)
        for f in (self.process.stdin, self.stdoutFile, self.stderrFile):
            try:
                f.close()
            except (OSError, BrokenPipeError):
                pass

    # -- figures --
    def memoryAt(self, seconds):
        for t, rss, _ in self.samples:
            if t >= seconds:
                return rss
        return self.samples[-1][1] if self.samples else None

    def seconds(self):
        """How long the run was sampled for."""
        return self.samples[-1][0] if self.samples else 0

    def startFigureSeconds(self):
        length = self.seconds()
        return START_FIGURE_SECONDS if length >= 2 * START_FIGURE_SECONDS else length / 2

    def medianMemory(self, first, last):
        """The median of the samples taken from `first` to `last` seconds; the sample at `first`
        when there is none in between."""
        values = sorted(rss for t, rss, _ in self.samples if first <= t <= last)
        if not values:
            return self.memoryAt(first)
        return values[len(values) // 2]

    # A single sample moves by up to 20 MB with what the program holds at that instant (clips
    # opening, a page of the browser loading): two runs of the same seed gave 257 and 278 MB at
    # 60 s. So the start and end figures are medians over FIGURE_WINDOW_SECONDS.
    # The two windows never overlap: in a short run each takes at most half of what follows the start.
    def startFigure(self):
        first, length = self.startFigureSeconds(), self.seconds()
        return self.medianMemory(first, min(first + FIGURE_WINDOW_SECONDS, (first + length) / 2))

    def endFigure(self):
        first, length = self.startFigureSeconds(), self.seconds()
        return self.medianMemory(max(length - FIGURE_WINDOW_SECONDS, (first + length) / 2), length)

    def directLeaks(self):
        """{(where it was allocated, our first frame): [bytes, objects]} of the leak report."""
        with open(self.stderrPath, errors="replace") as f:
            text = f.read()
        leaks = {}
        for block in re.split(r"\n(?=Direct leak of|Indirect leak of)", text):
            m = re.match(r"Direct leak of (\d+) byte\(s\) in (\d+) object", block)
            if not m:
                continue
            # "#3 0x55... in function(arguments) /path/file.cpp:12" or "#1 0x7f... (/lib/libx.so+0x5a658)"
            frames = [(fn.split("(")[0] if fn else "?", where.strip("()")) for fn, where in re.findall(
                r"^\s*#\d+ 0x[0-9a-f]+ (?:in (.+) )?(\S+)$", block.split("\n\n")[0], re.M)]
            unwrapped = [f for f in frames if not ALLOCATOR_FRAME.search("%s %s" % f)] or frames[-1:]
            origin = "%s (%s)" % (unwrapped[0][0], os.path.basename(unwrapped[0][1])) if unwrapped else "?"
            own = next(("%s %s" % (fn, os.path.relpath(where, ROOT)) for fn, where in frames
                        if where.startswith(ROOT + os.sep)), "no frame of ours")
            entry = leaks.setdefault((origin, own), [0, 0])
            entry[0] += int(m.group(1))
            entry[1] += int(m.group(2))
        return leaks

    def reportedLeaks(self):
        with open(self.stderrPath, errors="replace") as f:
            return "ERROR: LeakSanitizer: detected memory leaks" in f.read()

    def sanitizerReports(self):
        reports = []
        with open(self.stderrPath, errors="replace") as f:
            lines = f.read().splitlines()
        for line in lines:
            if any(p in line for p in SANITIZER_PATTERNS):
                reports.append(line.strip())
        return reports, [l.strip() for l in lines if l.startswith("SUMMARY:")]


def megabytes(kb):
    return "-" if kb is None else "%d MB" % (kb // 1024)


def report(args, runs, driver, snapshotChanges, snapshotsWritten, scratch):
    mainRun = runs[0]
    start = mainRun.startFigure()
    end = mainRun.endFigure()
    growth = (end - start) / start if start and end else None
    clean = all(r.ending == "exited" for r in runs)
    sanitizer = [(r.number, r.sanitizerReports()) for r in runs]
    reportCount = sum(len(rep) for _, (rep, _) in sanitizer)
    frames = sum(r.framesDrawn() for r in runs)
    print()
    print("==================== Ondaluz soak: figures ====================")
    print("program          %s" % args.program)
    print("sanitizer build  %s" % ("yes" if args.sanitized else "no"))
    print("data             %s" % (args.data or "demo data made by tools/make_data.sh"))
    print("plan             main run %.1f min, %d restarts of %.1f min, %.0f actions/s, seed %d"
          % (args.minutes, args.restarts, args.restart_minutes, args.rate, args.seed))
    print("actions sent     %d (%s)" % (driver.total(), ", ".join("%s %d" % kv for kv in driver.counts.items())))
    print("frames drawn     about %d" % frames)
    print()
    print("run  minutes  frames    fps   RSS start    RSS end  growth  CPU s  ending")
    for r in runs:
        length = r.seconds() / 60
        s = r.startFigure()
        e = r.endFigure()
        g = "%+.1f%%" % (100.0 * (e - s) / s) if s and e else "-"
        cpu = "%.0f" % r.samples[-1][2] if r.samples else "-"
        fps = r.framesDrawn() / (length * 60) if length else 0
        print("%3d  %7.1f  %6d  %5.1f  %10s %10s  %6s  %5s  %s"
              % (r.number, length, r.framesDrawn(), fps, megabytes(s), megabytes(e), g, cpu, r.ending))
    print("(RSS start: median of the samples over %d s from %d s into the run, or from half of a shorter run;"
          % (FIGURE_WINDOW_SECONDS, START_FIGURE_SECONDS))
    print(" RSS end: median over its last %d s; samples every %d s)" % (FIGURE_WINDOW_SECONDS, RSS_SAMPLE_SECONDS))
    for r in runs:
        if not r.samples:
            continue
        first = r.startFigureSeconds()
        s, e = r.memoryAt(first), r.samples[-1][1]
        after = [rss for t, rss, _ in r.samples if t >= first] or [e]
        print("single samples   run %d: %s at %.0f s, %s at the end (%+.1f%%), lowest %s, highest %s after the start"
              % (r.number, megabytes(s), first, megabytes(e), 100.0 * (e - s) / s if s else 0,
                 megabytes(min(after)), megabytes(max(after))))
    print()
    print("snapshots        %d written, %d files changed or removed%s"
          % (snapshotsWritten, len(snapshotChanges), (": " + ", ".join(snapshotChanges)) if snapshotChanges else ""))
    print("sanitizer        %s" % ("%d report lines" % reportCount if reportCount
                                     else "no report" if args.sanitized else "no report (not a sanitizer build)"))
    for number, (lines, summaries) in sanitizer:
        for line in (summaries or lines)[:5]:
            print("  run %d: %s" % (number, line))
    leaks = {}
    for r in runs:
        for key, (size, count) in r.directLeaks().items():
            entry = leaks.setdefault(key, [0, 0])
            entry[0] += size
            entry[1] += count
    if leaks:
        print("direct leaks     (bytes, objects, allocated in, first frame of ours)")
        for (origin, own), (size, count) in sorted(leaks.items(), key=lambda kv: -kv[1][0])[:10]:
            print("  %9d %6d  %s\n                   %s" % (size, count, origin[:80], own[:110]))
    for r in runs:
        if r.stallTrace:
            print("stall backtrace  run %d: %s" % (r.number, r.stallTrace))
    goals = [
        ("every run ended cleanly on Escape (status 0)", clean),
        ("no sanitizer report", reportCount == 0 if args.sanitized else None),
        ("no snapshot file changed", not snapshotChanges),
        # A sanitizer's allocator holds freed blocks in quarantine, so its resident size says
        # nothing about ours.
        ("main run RSS within %d %% of its start figure" % (100 * MEMORY_GOAL),
         None if args.sanitized else growth is not None and abs(growth) <= MEMORY_GOAL),
    ]
    print()
    for text, met in goals:
        print("goal %-55s %s" % (text, "not judged" if met is None else "met" if met else "MISSED"))
    print("logs             %s" % scratch)
    print("================================================================")
    return all(met is not False for _, met in goals)


def isSanitizerBuild(program):
    """Whether the program was linked with AddressSanitizer or UndefinedBehaviorSanitizer."""
    try:
        with open(program, "rb") as f:
            image = f.read()
    except OSError:
        return False
    return b"__asan_init" in image or b"__ubsan_handle" in image


def parseArguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "ondaluz"))
    parser.add_argument("--data", help="a data folder to use instead of generating the demo data")
    parser.add_argument("--minutes", type=float, default=5.0, help="length of the main run")
    parser.add_argument("--restarts", type=int, default=3, help="shorter runs after the main one")
    parser.add_argument("--restart-minutes", type=float, default=1.0)
    parser.add_argument("--rate", type=float, default=12.0, help="actions per second")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--stall-seconds", type=int, default=30, help="no frame this long ends a run as stalled")
    parser.add_argument("--start-seconds", type=int, default=120, help="bound for the first frame")
    parser.add_argument("--exit-seconds", type=int, default=120, help="bound for the end after Escape")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory even when all went well")
    parser.add_argument("--work", default=None, help="folder to make the scratch directory in (default: the system's)")
    args = parser.parse_args(argv)
    args.program = os.path.abspath(args.program)
    args.sanitized = isSanitizerBuild(args.program)
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    if args.minutes <= 0 or args.restarts < 0 or args.restart_minutes <= 0 or args.rate <= 0:
        parser.error("minutes, restart minutes and rate must be positive, restarts not negative")
    return args


def buildFrameCounter(scratch):
    """Compiles the preloaded frame counter into the scratch directory."""
    library = os.path.join(scratch, "soak_frame_counter.so")
    built = subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, FRAME_COUNTER_SOURCE, "-ldl"],
                           capture_output=True, text=True, timeout=120)
    if built.returncode != 0:
        raise SetupError("cannot build the frame counter: " + built.stderr.strip())
    return library


def soak(args, scratch):
    rng = random.Random(args.seed)
    args.frameCounter = buildFrameCounter(scratch)
    data = prepareData(scratch, args.data)
    server = XServer(os.path.join(scratch, "xvfb.log"))
    runs = []
    snapshotChanges = []
    snapshotsWritten = 0
    try:
        driver = Driver(rng, server.display, clickAreas(rng))
        lengths = [args.minutes] + [args.restart_minutes] * args.restarts
        for number, minutes in enumerate(lengths, 1):
            before = fileHashes(data)
            log("run %d of %d: %.1f min on display %s" % (number, len(lengths), minutes, server.display))
            run = Run(number, args, scratch, server.display, driver)
            runs.append(run)
            try:
                if run.findWindow(args.start_seconds):
                    driver.xdotool("mousemove", CONTROL_WIDTH // 2, HEIGHT // 2)
                    run.drive(minutes * 60)
                elif run.alive():
                    run.ending = "no window or no frame within %d s" % args.start_seconds
                else:
                    run.ending = "died during the run"
                run.finish()
            finally:
                run.close()
            after = fileHashes(data)
            for name, digest in before.items():
                if after.get(name) != digest:
                    snapshotChanges.append("%s (run %d)" % (name, number))
            snapshotsWritten += len(set(after) - set(before))
            log("run %d: %s" % (number, run.ending))
    finally:
        server.stop()
    return report(args, runs, driver, snapshotChanges, snapshotsWritten, scratch)


def stopPastBound(*_):
    raise TimeoutError("soak ran past its bound")


def stopOnTerm(*_):
    raise KeyboardInterrupt()


def main(argv):
    args = parseArguments(argv)
    for tool in ("Xvfb", "xdotool", "cc"):
        if not shutil.which(tool):
            sys.stderr.write("soak: %s is not installed\n" % tool)
            return 2
    if not os.access(args.program, os.X_OK):
        sys.stderr.write("soak: no program %s (build it first)\n" % args.program)
        return 2
    # A bound on the whole soak: every run's drive time plus its start, end and stall handling.
    runs = 1 + args.restarts
    bound = 60 * (args.minutes + args.restarts * args.restart_minutes) + runs * (
        args.start_seconds + args.exit_seconds + 200) + 700
    signal.signal(signal.SIGALRM, stopPastBound)
    signal.signal(signal.SIGTERM, stopOnTerm)
    signal.alarm(int(bound))
    scratch = tempfile.mkdtemp(prefix="ondaluz_soak_", dir=args.work)
    ok = False
    try:
        ok = soak(args, scratch)
    except SetupError as error:
        sys.stderr.write("soak: %s\n" % error)
        return 2
    except (TimeoutError, KeyboardInterrupt) as error:
        sys.stderr.write("soak: stopped: %s (logs in %s)\n" % (str(error) or "interrupted", scratch))
        return 1
    finally:
        signal.alarm(0)
        if ok and not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
