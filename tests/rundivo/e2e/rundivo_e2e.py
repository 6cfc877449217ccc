#!/usr/bin/env python3
"""Runs rundivo under Xvfb as a person would and checks what the screen shows.

Parts:
  open  the empty window, the welcome dialog 500 ms later, Open Project with a typed path,
        the sample's column 0 in the viewer; a second run with two projects, the second
        handed over by a second launch; start-up figures.
  keys  Right, Ctrl+U, Ctrl++ and Ctrl+W in the project window: the next column's code, the
        rulers' tick rows, a larger view number, the window closed.
  frame under openbox: the first window's frame, title bar included, whole on the screen at a
        first start and at the next one (stored geometry), read from the window manager.
The sample's view code patch (lower left of every image) is red 20 + 6 * column, green
40 + 70 * row, blue 200: screenshots are searched for it.
"""
import argparse
import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import time

def log(*args):
    print(*args, flush=True)


def xdo(*args, check=True):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), r.stderr.strip()))
    return r.stdout.strip()


def windows(name):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    # A window closing during the search gives a passing X error; a display that cannot be opened
    # stays so.
    if "open display" in r.stderr:
        raise RuntimeError("xdotool search: %s" % r.stderr.strip())
    return [w for w in r.stdout.split() if w]


# The program the waits depend on: every wait fails at once, with its status and output, when it has
# ended, instead of waiting out its time for a window or a picture that can no longer come.
WATCHED = []


def ensure_running(waiting_for, proc=None):
    proc = proc or (WATCHED[-1] if WATCHED else None)
    if proc is not None and proc.poll() is not None:
        out = proc.stdout.read().decode(errors="replace") if proc.stdout else ""
        raise RuntimeError("the program ended (status %s) while waiting for %s:\n%s"
                           % (proc.returncode, waiting_for, out[-4000:]))


def wait_window(name, timeout=60.0, count=1, proc=None, seen=None):
    """The windows of that name; a program that ends first (proc, or the watched one) fails at once
    with its output. With seen (a list), appends the earliest moment the windows can have shown: the
    start of the last search that missed them, since a search on a busy machine can take a good part
    of a second."""
    proc = proc or (WATCHED[-1] if WATCHED else None)
    end = time.monotonic() + timeout
    missed = time.monotonic()
    while time.monotonic() < end:
        asked = time.monotonic()
        found = windows(name)
        if len(found) >= count:
            if seen is not None:
                seen.append(missed)
            return found
        missed = asked
        ensure_running("a window named %r" % name, proc)
        time.sleep(0.02)
    shown = [xdo("getwindowname", w, check=False) for w in windows(".")]
    where = ""
    if proc is not None and proc.poll() is None:
        # Where a program that shows nothing stands, for the log of a failed run.
        bt = subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex", "thread apply all bt 30"],
                            capture_output=True, text=True, timeout=120)
        where = "\nits threads:\n" + bt.stdout[-12000:]
    raise RuntimeError("no window named %r after %.0f s; windows shown: %s%s" % (name, timeout, shown, where))


def geometry(window):
    out = xdo("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    w, h = (int(v) for v in size.split())
    return w, h, raw


def view_codes(shot, box=None):
    """Counts the pixels of each view code (column, row) inside box (x, y, w, h), every other pixel."""
    w, h, raw = shot
    x0, y0, bw, bh = box or (0, 0, w, h)
    counts = {}
    for y in range(max(0, y0), min(h, y0 + bh), 2):
        row = raw[(y * w) * 3:(y * w + w) * 3]
        for x in range(max(0, x0), min(w, x0 + bw), 2):
            b = row[x * 3 + 2]
            if abs(b - 200) > 5:
                continue
            r, g = row[x * 3], row[x * 3 + 1]
            column = round((r - 20) / 6)
            grow = round((g - 40) / 70)
            if 0 <= column <= 35 and 0 <= grow <= 2 and abs(r - 20 - 6 * column) <= 2 and abs(g - 40 - 70 * grow) <= 5:
                counts[(column, grow)] = counts.get((column, grow), 0) + 1
    return counts


def code_left(shot, code, box):
    """The left edge of the view code's widest patch inside box (the viewer's image; the light
    table's thumbnail of the same view carries a much narrower one), or None."""
    w, h, raw = shot
    x0, y0, bw, bh = box
    r, g = 20 + 6 * code[0], 40 + 70 * code[1]
    best, left = 0, None
    for y in range(max(0, y0), min(h, y0 + bh), 2):
        row = raw[(y * w) * 3:(y * w + w) * 3]
        run = 0
        for x in range(max(0, x0), min(w, x0 + bw)):
            if abs(row[x * 3 + 2] - 200) <= 5 and abs(row[x * 3] - r) <= 2 and abs(row[x * 3 + 1] - g) <= 5:
                run += 1
                if run > best:
                    best, left = run, x - run + 1
            else:
                run = 0
    return left


def number_height(shot, left, top, width=600, depth=400):
    """The height of the black view number at the image's top left: the first band of rows below
    top, right of left, that hold black pixels."""
    w, h, raw = shot
    first = last = None
    for y in range(max(0, top), min(h, top + depth)):
        row = raw[(y * w + left) * 3:(y * w + min(w, left + width)) * 3]
        black = any(max(row[i], row[i + 1], row[i + 2]) < 40 for i in range(0, len(row), 3))
        if black:
            first = y if first is None else first
            last = y
        elif first is not None and y - last > 8:
            break
    return 0 if first is None else last - first + 1


def has_scale(pixels, least=300):
    """Whether a row of pixels holds a ruler's scale: a stretch of at least `least` pixels of one
    background colour crossed by thin (one pixel) marks of one other colour, ten or more, most of
    them evenly spaced three or more pixels apart."""
    n = len(pixels)
    i = 0
    while i < n:
        background, other, marks = pixels[i], None, []
        j = i
        while j < n:
            p = pixels[j]
            if p != background:
                if other is None:
                    other = p
                if p != other or (marks and marks[-1] == j - 1):
                    break
                marks.append(j)
            j += 1
        if j - i >= least and len(marks) >= 10:
            gaps = [b - a for a, b in zip(marks, marks[1:])]
            gap = collections.Counter(gaps).most_common(1)[0][0]
            if gap >= 3 and sum(1 for d in gaps if abs(d - gap) <= 1) >= 0.7 * len(gaps):
                return True
        i = max(j, i + 1)
    return False


def tick_rows(shot, box):
    """The rows inside box that hold a ruler's scale."""
    w, h, raw = shot
    x0, y0, bw, bh = box
    x0, x1 = max(0, x0), min(w, x0 + bw)
    found = set()
    for y in range(max(0, y0), min(h, y0 + bh)):
        row = raw[(y * w + x0) * 3:(y * w + x1) * 3]
        if has_scale([row[i:i + 3] for i in range(0, len(row), 3)]):
            found.add(y)
    return found


# The viewer's patch at the fitting zoom of the standard arrangement (the light table keeps two
# rows of thumbnails) covers about 390 samples; a thumbnail's patch about 25, other colours of the
# window that pass for a code at most about 140.
def main_code(shot, box=None, least=300):
    counts = view_codes(shot, box)
    best = max(counts.items(), key=lambda kv: kv[1], default=None)
    return best[0] if best and best[1] >= least else None


class Run:
    def __init__(self, args, name, config=None):
        self.args = args
        self.home = os.path.join(args.work, name)
        shutil.rmtree(self.home, ignore_errors=True)
        for sub in ("data", "config/ZevrinSoftware", "cache", "runtime", "docs", "work"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        lines = ["[General]"] + ["%s=%s" % kv for kv in (config or {}).items()]
        with open(os.path.join(self.home, "config/ZevrinSoftware/Rundivo.conf"), "w") as f:
            f.write("\n".join(lines) + "\n")
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "XDG_DOCUMENTS_DIR": os.path.join(self.home, "docs"),
            "QT_QPA_PLATFORM": "xcb",
            # The news feed and update checks reach no outside host: a refused local port.
            "http_proxy": "http://127.0.0.1:9", "https_proxy": "http://127.0.0.1:9",
            "no_proxy": "",
        })
        self.procs = []

    def start(self, *argv, watched=True):
        """A run of the program; a watched one (not a launch that hands over and ends) is the one
        the waits that follow depend on."""
        p = subprocess.Popen([self.args.exe, *argv], env=self.env, cwd=os.path.join(self.home, "work"),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.procs.append(p)
        if watched:
            WATCHED[:] = [p]
        return p

    def logtext(self):
        try:
            with open(os.path.join(self.home, "work/rundivo.log"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def stop(self):
        WATCHED.clear()
        for p in self.procs:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def make_sample(args):
    """A copy of the bundled sample project, its images rendered small, and a second name."""
    folder = os.path.join(args.work, "sample")
    images = os.path.join(folder, "images")
    if not os.path.isdir(images):
        os.makedirs(folder, exist_ok=True)
        subprocess.run([args.samplegen, "--size", "800x600", images], check=True, capture_output=True)
    shutil.copy(os.path.join(args.source, "sample/project/sample.rdvx"), os.path.join(folder, "sample.rdvx"))
    shutil.copy(os.path.join(args.source, "sample/project/sample.rdvx"), os.path.join(folder, "other.rdvx"))
    return os.path.join(folder, "sample.rdvx"), os.path.join(folder, "other.rdvx")


def wait_shot(path, ready, timeout=30.0, still=False):
    """Screenshots until ready(shot) holds, with still also until two in a row are alike (a change
    fully painted); the last one either way. A busy machine paints late."""
    end = time.monotonic() + timeout
    last = None
    while True:
        ensure_running("the screen at %s" % os.path.basename(path))
        shot = screenshot(path)
        if ready(shot) and (not still or (last is not None and shot[2] == last[2])):
            return shot
        if time.monotonic() >= end:
            return shot
        last = shot
        time.sleep(0.3)


def wait_code(run, window, want, shots, label, timeout=30.0):
    end = time.monotonic() + timeout
    got = None
    while time.monotonic() < end:
        ensure_running("view code %s (%s)" % (want, label))
        shot = screenshot(os.path.join(run.args.work, shots, label + ".png"))
        got = main_code(shot, geometry(window))
        if got == want:
            return shot
        time.sleep(0.3)
    raise AssertionError("%s: the viewer shows view code %s, not %s" % (label, got, want))


def part_open(args):
    sample, other = make_sample(args)
    os.makedirs(os.path.join(args.work, "shots"), exist_ok=True)
    figures = []

    # 1. A start without arguments: the empty window, and 500 ms later the welcome dialog.
    run = Run(args, "first")
    t0 = time.monotonic()
    proc = run.start("--debug")
    seen = []
    main = wait_window("^Rundivo 4.0beta - 64bit$", proc=proc, seen=seen)[0]
    t_window = time.monotonic()
    figures.append("first start (resources installed) to the mapped window: %.0f ms" % ((t_window - t0) * 1000))
    welcome = wait_window("^Welcome to Rundivo$", 30)[0]
    t_welcome = time.monotonic()
    # The window was found late by up to one search; the most the dialog can have followed it by
    # is measured from the search that last missed the window.
    log("welcome dialog %.0f ms after the window (at most %.0f ms)"
        % ((t_welcome - t_window) * 1000, (t_welcome - seen[0]) * 1000))
    assert t_welcome - seen[0] >= 0.4, "the welcome dialog came too early"
    mx, my, mw, mh = geometry(main)
    wx, wy, ww, wh = geometry(welcome)
    assert mx <= wx and my <= wy and wx + ww <= mx + mw and wy + wh <= my + mh, "the welcome dialog is not over the window"
    # The header picture across the dialog's top: our green gradient, the white logo.
    def pixel(shot, x, y):
        w, h, raw = shot
        i = (y * w + x) * 3
        return raw[i], raw[i + 1], raw[i + 2]
    def header(shot):
        r, g, b = pixel(shot, wx + 5, wy + 5)
        return g > r and g > b and min(pixel(shot, wx + 100, wy + 90)) > 180
    shot = wait_shot(os.path.join(args.work, "shots", "1-welcome.png"), header, 20)
    r, g, b = pixel(shot, wx + 5, wy + 5)
    assert g > r and g > b, "no header at the dialog's top: %s" % ((r, g, b),)
    assert min(pixel(shot, wx + 100, wy + 90)) > 180, "no logo in the header"
    assert main_code(shot) is None, "a view code before any project was opened"

    # 2. "Open Project" (the second button, by keyboard), the path typed into the chooser.
    xdo("windowfocus", "--sync", welcome)
    xdo("key", "Tab")
    xdo("key", "space")
    chooser = wait_window("^Open File$", 20)[0]
    # Qt's chooser lists a folder on a thread of its own; on a busy machine that listing can come in
    # while the path is typed, and the chooser goes to the folder with the name field cleared. The
    # path is then typed again, at most twice.
    for attempt in range(3):
        xdo("windowfocus", "--sync", chooser)
        time.sleep(0.3)
        xdo("key", "ctrl+a")
        xdo("type", "--delay", "2", sample)
        xdo("key", "Return")
        try:
            # 3. The title names the sample, the viewer shows column 0.
            titled = wait_window("sample.rdvx", 20 if attempt < 2 else 60)[0]
            break
        except RuntimeError:
            screenshot(os.path.join(args.work, "shots", "3-stuck-%d.png" % attempt))
            if attempt == 2 or not windows("^Open File$"):
                raise
            log("3: the chooser is still open after the path and Return; typed again")
    assert titled == main, "the project opened in another window"
    assert not windows("^Welcome to Rundivo$"), "the welcome dialog stayed open"
    wait_code(run, main, (0, main_code_row(run, main)), "shots", "3-sample")
    log("3: title %r, column 0's code in the viewer" % xdo("getwindowname", main))
    args.state = {"run": run, "main": main, "proc": proc}
    if args.part == "keys":
        return figures
    run.stop()
    assert proc.returncode == 0, "exit status %s" % proc.returncode
    assert "Critical:" not in run.logtext(), run.logtext()

    # A second run: a project on the command line, then another from a second launch.
    run = Run(args, "second", {"welcomescreen": "false"})
    t0 = time.monotonic()
    started = run.start("--debug", sample)
    first = wait_window("sample.rdvx", 60, proc=started)[0]
    figures.append("warm start with a project to the mapped window: %.0f ms" % ((time.monotonic() - t0) * 1000))
    wait_code(run, first, (0, main_code_row(run, first)), "shots", "4-first")
    t0 = time.monotonic()
    second_launch = run.start(other, watched=False)
    second = wait_window("other.rdvx", 60)[0]
    figures.append("forwarded launch to its window in the instance: %.0f ms" % ((time.monotonic() - t0) * 1000))
    assert second_launch.wait(30) == 0, "the second launch did not end with 0"
    shown = [xdo("getwindowname", w) for w in windows(r"\.rdvx - Rundivo$")]
    assert sorted(shown) == ["other.rdvx - Rundivo", "sample.rdvx - Rundivo"], "project windows: %s" % shown
    fx, fy, _, _ = geometry(first)
    sx, sy, _, _ = geometry(second)
    assert (sx - fx, sy - fy) == (30, 30), "the second window stands at %+d, %+d" % (sx - fx, sy - fy)
    screenshot(os.path.join(args.work, "shots", "5-two-windows.png"))
    assert "file open " + other in run.logtext()
    run.stop()
    assert "Critical:" not in run.logtext(), run.logtext()

    # A warm start without arguments (resources installed before).
    t0 = time.monotonic()
    run.procs = []
    warm = run.start("--debug")
    wait_window("^Rundivo 4.0beta - 64bit$", 60, proc=warm)
    figures.append("warm start without arguments to the mapped window: %.0f ms" % ((time.monotonic() - t0) * 1000))
    run.stop()
    return figures


def main_code_row(run, window):
    """The row of the view the project starts on (whichever code shows most)."""
    end = time.monotonic() + 30
    while time.monotonic() < end:
        ensure_running("a view code in the viewer")
        shot = screenshot(os.path.join(run.args.work, "shots", "probe.png"))
        code = main_code(shot, geometry(window))
        if code is not None:
            return code[1]
        time.sleep(0.3)
    raise AssertionError("no view code in the viewer")


def part_keys(args):
    part_open(args)
    run, main, proc = args.state["run"], args.state["main"], args.state["proc"]
    row = main_code_row(run, main)
    xdo("windowfocus", "--sync", main)
    xdo("key", "Right")
    before = wait_code(run, main, (1, row), "shots", "4-right")
    box = geometry(main)
    # Ctrl+U: the rulers' scales appear, rows of evenly spaced ticks that were not there before.
    no_rulers = tick_rows(before, box)
    xdo("key", "ctrl+u")
    rulers = wait_shot(os.path.join(args.work, "shots", "4-rulers.png"),
                       lambda shot: tick_rows(shot, box) - no_rulers, 20, still=True)
    ticks = sorted(tick_rows(rulers, box) - no_rulers)
    assert ticks, "Ctrl+U showed no ruler scale"
    # Ctrl++: the view's number at the image's top left (which stays in view) is drawn larger. The
    # image's left edge moves as it grows out of the middle of the view: it is looked for again.
    left = code_left(rulers, (1, row), box)
    assert left is not None, "no view code before zooming"
    top = max(ticks) + 3
    height = number_height(rulers, left, top)
    assert height > 0, "no view number before zooming"
    xdo("key", "ctrl+plus")

    def zoomed_number(shot):
        now = code_left(shot, (1, row), box)
        return 0 if now is None else number_height(shot, now, top)

    zoomed = wait_shot(os.path.join(args.work, "shots", "4-zoom.png"),
                       lambda shot: zoomed_number(shot) > height * 1.2, 20, still=True)
    zoomed_height = zoomed_number(zoomed)
    assert zoomed_height > height * 1.2, "Ctrl++ left the view number %d px high (was %d)" % (zoomed_height, height)
    log("4: Right shows column 1, Ctrl+U shows ruler ticks at rows %s, Ctrl++ enlarges the view number %d -> %d px"
        % (ticks[:3], height, zoomed_height))
    xdo("key", "ctrl+w")
    assert proc.wait(30) == 0, "exit status %s" % proc.returncode
    assert not windows("Rundivo"), "a window stayed"
    assert "Critical:" not in run.logtext(), run.logtext()
    return 0


def frame_of(window):
    """The window's frame (x, y, w, h) as the window manager draws it: the client's place from
    xwininfo widened by the manager's _NET_FRAME_EXTENTS (left, right, top, bottom)."""
    r = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True)
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", r.stdout)
    if not found:
        return None
    left, right, top, bottom = (int(v) for v in found.groups())
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    value = lambda name: int(re.search(name + r":\s*(-?\d+)", info).group(1))
    x, y = value("Absolute upper-left X"), value("Absolute upper-left Y")
    return x - left, y - top, value("Width") + left + right, value("Height") + top + bottom


def screen_size():
    info = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True).stdout
    return (int(re.search(r"Width:\s*(\d+)", info).group(1)), int(re.search(r"Height:\s*(\d+)", info).group(1)))


def settled_frame(window, timeout=20.0):
    """The frame once the manager has framed the window and nothing has moved it for 4 s (the
    program may still place it during its first seconds)."""
    end = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        ensure_running("the window's frame to settle")
        now = frame_of(window)
        if now != last:
            last, since = now, time.monotonic()
        elif now is not None and time.monotonic() - since >= 4.0:
            return now
        time.sleep(0.2)
    raise AssertionError("the window manager framed the window at %s and did not settle" % (last,))


def part_frame(args):
    run = Run(args, "frame", {"welcomescreen": "false"})
    # With the private home: the manager's own defaults (theme, title bar, keys), not the user's.
    wm = subprocess.Popen(["openbox"], env=run.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = time.monotonic() + 20
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout:
            assert wm.poll() is None and time.monotonic() < end, "openbox did not start"
            time.sleep(0.1)
        width, height = screen_size()
        frames = []
        for start in ("first start", "second start"):
            proc = run.start()
            main = wait_window("^Rundivo 4.0beta - 64bit$", 60, proc=proc)[0]
            x, y, w, h = settled_frame(main)
            log("%s: frame at %d,%d size %dx%d on a %dx%d screen" % (start, x, y, w, h, width, height))
            assert y >= 0, "%s: the title bar starts %d px above the screen" % (start, -y)
            assert x >= 0 and x + w <= width and y + h <= height, \
                "%s: the frame %s is not whole on the %dx%d screen" % (start, (x, y, w, h), width, height)
            frames.append((x, y, w, h))
            # Closed with the close button of the manager's title bar, as a user closes it, so
            # that the program stores its geometry.
            extents = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", subprocess.run(
                ["xprop", "-id", main, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout)
            right, top = int(extents.group(2)), int(extents.group(3))
            xdo("windowactivate", "--sync", main)
            xdo("mousemove", "--sync", str(x + w - right - 11), str(y + top // 2))
            time.sleep(0.3)
            xdo("click", "1")
            end = time.monotonic() + 30
            # The last window closed, the program goes on with an empty one and its welcome.
            while main in windows("^Rundivo 4.0beta - 64bit$") and not windows("^Welcome to Rundivo$"):
                ensure_running("the window to close from its title bar")
                if time.monotonic() >= end:
                    screenshot(os.path.join(args.work, "shots", "frame-not-closed.png"))
                    raise AssertionError("%s: the window did not close from its title bar" % start)
                time.sleep(0.2)
            run.stop()
            run.procs = []
        settings = open(os.path.join(run.home, "config/ZevrinSoftware/Rundivo.conf")).read()
        assert "[mainwindow]" in settings, "the closed window stored no geometry"
        assert frames[1] == frames[0], "the second start moved the frame from %s to %s" % frames
        return 0
    finally:
        wm.terminate()
        wm.wait(10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("part", choices=["open", "keys", "frame"])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--samplegen", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(os.path.join(args.work, "shots"), exist_ok=True)
    args.state = {}
    try:
        if args.part == "open":
            for line in part_open(args):
                log("speed (loaded machine): " + line)
            return 0
        if args.part == "frame":
            return part_frame(args)
        return part_keys(args)
    finally:
        if args.state.get("run"):
            args.state["run"].stop()


if __name__ == "__main__":
    sys.exit(main())
