#!/usr/bin/env python3
"""Drives the built ondaluz from outside, as a performer would, under the X server named by DISPLAY.

Usage: ondaluz_driver.py SCENARIO WORKDIR BINARY

The program runs in WORKDIR (which holds, or lacks, data/). Keys and clicks go through xdotool,
the screen is read with ImageMagick's import. Every check writes one line to WORKDIR/results.log,
"ok NAME" or "FAIL NAME: what was seen"; the calling test reads them. Every wait polls with a
bound, so a program that never gets there fails the check instead of hanging.
"""
import os
import subprocess
import sys
import time

CONTROL_WIDTH = 1024  # the control screen is the left half of the surface
OUTPUT_LEFT = 1024    # the output region starts here


class Picture:
    """An RGB picture read through ImageMagick as binary PPM."""

    def __init__(self, ppm):
        fields = []
        position = 0
        # Header: magic, width, height, maximum value, each ended by whitespace.
        while len(fields) < 4:
            while ppm[position:position + 1].isspace():
                position += 1
            end = position
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[position:end])
            position = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[position + 1:position + 1 + self.width * self.height * 3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def read_picture(source):
    """A picture from a file, or the whole screen for source None; None when it cannot be read."""
    command = ["import", "-window", "root", "-depth", "8", "ppm:-"] if source is None else ["convert", source, "-depth", "8", "ppm:-"]
    try:
        out = subprocess.run(command, capture_output=True, timeout=20).stdout
        return Picture(out) if out else None
    except (ValueError, subprocess.TimeoutExpired):
        return None


def near(a, b, tolerance=8):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def is_black(colour):
    return max(colour) <= 12


def wait_until(condition, seconds):
    """Polls condition() until it gives a true value or the time is up; returns its last value."""
    deadline = time.monotonic() + seconds
    value = condition()
    while not value and time.monotonic() < deadline:
        time.sleep(0.1)
        value = condition()
    return value


class Results:
    def __init__(self, path):
        self.file = open(path, "w")

    def check(self, name, ok, seen=""):
        self.file.write(("ok %s\n" % name) if ok else ("FAIL %s: %s\n" % (name, seen)))
        self.file.flush()
        return ok


class Screens:
    """Tells which control screen is shown, from the points where the interface pictures differ."""

    def __init__(self, pictures):
        self.pictures = {name: read_picture(path) for name, path in pictures.items()}
        names = list(self.pictures)
        self.points = []
        for y in range(4, 768, 12):
            for x in range(4, CONTROL_WIDTH, 12):
                colours = [self.pictures[n].at(x, y) for n in names]
                if any(not near(colours[0], c, 24) for c in colours[1:]):
                    self.points.append((x, y))

    def scores(self, shot):
        return {name: sum(near(shot.at(x, y), picture.at(x, y)) for x, y in self.points) / len(self.points)
                for name, picture in self.pictures.items()}

    def shown(self, shot):
        """The name of the screen shown, or '' when no picture stands out: the best-scoring picture
        must also win clearly over the runner-up on the points where those two differ."""
        if shot is None:
            return ""
        ranked = sorted(self.scores(shot).items(), key=lambda item: -item[1])
        best, second = self.pictures[ranked[0][0]], self.pictures[ranked[1][0]]
        differ = [(x, y) for x, y in self.points if not near(best.at(x, y), second.at(x, y), 24)]
        for_best = sum(near(shot.at(x, y), best.at(x, y)) for x, y in differ)
        for_second = sum(near(shot.at(x, y), second.at(x, y)) for x, y in differ)
        clear = for_best >= 3 * for_second and for_best >= 0.3 * len(differ)
        return ranked[0][0] if ranked[0][1] >= 0.35 and clear else ""

    def explain(self, shot):
        """The scores, for a failure message."""
        if shot is None:
            return "no screenshot"
        return " ".join("%s %.2f" % item for item in sorted(self.scores(shot).items()))


def output_points():
    """Sample points of the part of the output region that the demo's 640 x 480 output covers."""
    return [(x, y) for y in range(8, 476, 24) for x in range(OUTPUT_LEFT + 8, OUTPUT_LEFT + 636, 24)]


def lit_fraction(shot):
    points = output_points()
    return sum(not is_black(shot.at(x, y)) for x, y in points) / len(points)


class Program:
    def __init__(self, workdir, binary, stdin=subprocess.DEVNULL, console=None, preexec_fn=None):
        """console: a descriptor for the program's standard output (standard error still goes to
        the log); preexec_fn runs in the child before the program starts."""
        self.workdir = workdir
        self.log_path = os.path.join(workdir, "program.log")
        log = open(self.log_path, "w")
        self.process = subprocess.Popen([binary], cwd=workdir, stdin=stdin,
                                        stdout=log if console is None else console,
                                        stderr=subprocess.STDOUT if console is None else log,
                                        preexec_fn=preexec_fn)
        self.window = ""

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def alive(self):
        return self.process.poll() is None

    def wait_for_window(self, seconds=30):
        def found():
            out = subprocess.run(["xdotool", "search", "--name", "^Ondaluz$"], capture_output=True, text=True).stdout
            return out.split()[0] if out.split() else ("gone" if not self.alive() else "")
        self.window = wait_until(found, seconds) or ""
        if self.window == "gone":
            self.window = ""
        if self.window:
            subprocess.run(["xdotool", "windowfocus", self.window], capture_output=True)
        return self.window

    def key(self, name):
        subprocess.run(["xdotool", "key", name], capture_output=True)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], capture_output=True)

    def end_with_escape(self, seconds=20):
        """Escape, then the exit status; None when the program had to be killed."""
        if self.alive():
            self.key("Escape")
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


def interface_pictures(data):
    folder = os.path.join(data, "interface")
    return {
        "splash": os.path.join(folder, "splashScreen.png"),
        "main": os.path.join(folder, "interface.png"),
        "tramova": os.path.join(folder, "interfaceTR.png"),
        "preferences": os.path.join(folder, "prefScreen_Port.png"),
    }


def wait_for_screen(screens, name, seconds=30):
    seen = []
    def shows():
        shown = screens.shown(read_picture(None))
        seen.append(shown or "?")
        return shown == name
    ok = wait_until(shows, seconds)
    return ok, " ".join(seen[-6:])


def switch_on_shows(program, seconds=20):
    """Waits for the output to show a picture over most of its sampled points."""
    last = []
    def lit():
        shot = read_picture(None)
        last[:] = [lit_fraction(shot) if shot else -1]
        return last[0] >= 0.6
    return wait_until(lit, seconds), "lit fraction %s" % last


def goes_black(program, seconds=20):
    last = []
    def black():
        shot = read_picture(None)
        last[:] = [lit_fraction(shot) if shot else -1]
        return last[0] == 0
    return wait_until(black, seconds), "lit fraction %s" % last


def scenario_performance(workdir, binary, results):
    """Splash, main screen, layers on and off from a click and from keys, a snapshot, the
    preferences and Tramova screens and back, Escape."""
    data = os.path.join(workdir, "data")
    screens = Screens(interface_pictures(data))
    program = Program(workdir, binary)
    results.check("window", program.wait_for_window(), "no window titled Ondaluz\n" + program.log())
    if not program.window:
        program.end_with_escape(5)
        return
    # The splash comes first, then the main control screen.
    order = []
    def main_after_splash():
        shown = screens.shown(read_picture(None))
        if shown and (not order or order[-1] != shown):
            order.append(shown)
        return shown == "main"
    wait_until(main_after_splash, 60)
    results.check("splash then main", order[:1] == ["splash"] and order[-1:] == ["main"], "screens seen: %s" % order)

    # The demo starts with video layer 1 on: its clip fills the output.
    ok, seen = switch_on_shows(program)
    results.check("layer 1 shows its clip", ok, seen)
    # A click on layer 1's switch turns it off: with every layer off the output is black.
    program.click(380, 15)
    ok, seen = goes_black(program)
    results.check("click switches layer 1 off", ok, seen)
    # Keys: select layer 2, switch it on with BACKSPACE; its clip shows.
    program.key("2")
    program.key("BackSpace")
    ok, seen = switch_on_shows(program)
    results.check("BACKSPACE switches layer 2 on", ok, seen)
    program.key("BackSpace")
    ok, seen = goes_black(program)
    results.check("BACKSPACE switches layer 2 off", ok, seen)

    # The still picture (layer 7) on, then 's': the snapshot holds what the output shows.
    program.click(825, 400)
    ok, seen = switch_on_shows(program)
    results.check("click switches the picture layer on", ok, seen)
    snapshot = os.path.join(data, "snapshot_000.bmp")
    program.key("s")
    # A whole 24-bit BMP of the output: its 54-byte headers and the rows of pixels.
    wait_until(lambda: os.path.exists(snapshot) and os.path.getsize(snapshot) >= 54 + 640 * 480 * 3, 20)
    shot = read_picture(None)
    saved = read_picture(snapshot) if os.path.exists(snapshot) else None
    if saved is None or shot is None:
        results.check("snapshot holds the output", False, "no readable %s" % snapshot)
    else:
        points = [(x, y) for y in range(4, saved.height, 16) for x in range(4, saved.width, 16)]
        same = sum(near(saved.at(x, y), shot.at(OUTPUT_LEFT + x, y), 10) for x, y in points) / len(points)
        lit = sum(not is_black(saved.at(x, y)) for x, y in points) / len(points)
        results.check("snapshot holds the output", same >= 0.9 and lit >= 0.5,
                      "%dx%d, %.2f of its points match the screen's output, %.2f lit" % (saved.width, saved.height, same, lit))
    program.click(825, 400)
    ok, seen = goes_black(program)
    results.check("click switches the picture layer off", ok, seen)

    # The 3D object (layer 6) on: a solid whose sides show their own colours, not a white silhouette.
    program.click(825, 208)
    seen = []
    def coloured_solid():
        shot = read_picture(None)
        if shot is None:
            return False
        lit = [shot.at(x, y) for x, y in output_points() if not is_black(shot.at(x, y))]
        colours = {(r // 64, g // 64, b // 64) for r, g, b in lit}
        white = sum(min(c) > 230 for c in lit)
        seen[:] = ["%d lit points, %d colours, %d white" % (len(lit), len(colours), white)]
        return len(lit) >= 20 and len(colours) >= 3 and white * 10 <= len(lit)
    results.check("3D object shows a coloured solid", wait_until(coloured_solid, 20), seen)
    program.click(825, 208)
    ok, seen = goes_black(program)
    results.check("click switches the 3D object off", ok, seen)

    # The preferences screen with 'U', back with 'H'.
    program.key("U")
    ok, seen = wait_for_screen(screens, "preferences")
    results.check("U shows preferences", ok, seen)
    program.key("H")
    ok, seen = wait_for_screen(screens, "main")
    results.check("H on preferences shows main", ok, seen)
    # The Tramova screen with its top-bar icon, back with 'n'.
    program.click(48, 20)
    ok, seen = wait_for_screen(screens, "tramova")
    results.check("Tramova icon shows Tramova", ok, seen)
    program.key("n")
    ok, seen = wait_for_screen(screens, "main")
    results.check("n on Tramova shows main", ok, seen)

    status = program.end_with_escape()
    results.check("Escape exits 0", status == 0, "status %s" % status)
    log = program.log()
    # The console: the serial listing names serial devices only, and the data folder was found.
    listed = []
    if "ofSerial: listing devices\n" in log:
        after = log.split("ofSerial: listing devices\n", 1)[1].splitlines()
        for line in after:
            if not line.startswith("/dev/"):
                break
            listed.append(line)
    consoles = [name for name in listed if name == "/dev/tty" or name[len("/dev/tty"):].isdigit()]
    results.check("serial listing names no consoles", "ofSerial: listing devices" in log and not consoles,
                  "listed: %s" % listed)
    results.check("no data-folder complaint", "no data folder" not in log, log[:2000])


def scenario_no_data_folder(workdir, binary, results):
    """Started from a folder without data/: one line says where it looked; the program carries on."""
    program = Program(workdir, binary)
    results.check("window", program.wait_for_window(), "no window titled Ondaluz\n" + program.log())
    # 's' asks the next update for a snapshot, which cannot be written: its line shows that frames
    # went on, and by then the data-folder line must not have come again.
    program.key("s")
    results.check("frames go on", wait_until(lambda: "snapshot_000.bmp" in program.log(), 20), program.log()[:3000])
    status = program.end_with_escape()
    results.check("Escape exits 0", status == 0, "status %s\n%s" % (status, program.log()[:3000]))
    log = program.log()
    folder = os.path.realpath(os.path.join(workdir, "data"))
    lines = [line for line in log.splitlines() if "no data folder" in line]
    results.check("one line names the folder", len(lines) == 1 and (folder in lines[0] or
                                                                     os.path.join(workdir, "data") in lines[0]),
                  "lines: %s (folder %s)" % (lines, folder))
    results.check("the line says where to start", len(lines) == 1 and "the folder that holds data/" in lines[0],
                  "lines: %s" % lines)


CONSOLE_PROMPT = "Digite o texto e tecle Enter: >>>"


def scenario_closed_stdin(workdir, binary, results):
    """Started with descriptor 0 closed: 'T' meets the end of input at once, so Escape still ends it."""
    data = os.path.join(workdir, "data")
    screens = Screens(interface_pictures(data))
    program = Program(workdir, binary, stdin=None, preexec_fn=lambda: os.close(0))
    results.check("window", program.wait_for_window(), "no window titled Ondaluz\n" + program.log())
    ok, seen = wait_for_screen(screens, "main", 60)
    results.check("main screen", ok, seen)
    program.key("T")
    results.check("T prompts", wait_until(lambda: CONSOLE_PROMPT in program.log(), 20), program.log()[-2000:])
    status = program.end_with_escape()
    results.check("Escape exits 0", status == 0, "status %s (None: it had to be killed)" % status)


def scenario_console_reader_gone(workdir, binary, results):
    """Standard output is a pipe whose reader has gone: the lines are lost, the show goes on."""
    data = os.path.join(workdir, "data")
    screens = Screens(interface_pictures(data))
    reader, writer = os.pipe()
    os.close(reader)
    program = Program(workdir, binary, console=writer)
    os.close(writer)
    results.check("window", program.wait_for_window(), "no window titled Ondaluz, status %s\n%s" %
                  (program.process.poll(), program.log()))
    ok, seen = wait_for_screen(screens, "main", 60)
    results.check("main screen", ok, seen)
    # 'T' prints its prompt (standard input is at its end, so it returns at once).
    program.key("T")
    results.check("alive after a console line", program.alive(), "status %s" % program.process.poll())
    status = program.end_with_escape()
    results.check("Escape exits 0", status == 0, "status %s\n%s" % (status, program.log()[-2000:]))


SCENARIOS = {"performance": scenario_performance, "no-data-folder": scenario_no_data_folder,
             "closed-stdin": scenario_closed_stdin, "console-reader-gone": scenario_console_reader_gone}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        sys.stderr.write(__doc__)
        return 2
    scenario, workdir, binary = sys.argv[1:]
    results = Results(os.path.join(workdir, "results.log"))
    SCENARIOS[scenario](workdir, binary, results)
    return 0


if __name__ == "__main__":
    sys.exit(main())
