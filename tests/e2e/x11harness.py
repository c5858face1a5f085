# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""A private X server for driving the real program as a person does.

Each XSession starts its own Xvfb on a free display (-displayfd), optionally a window manager,
and the programs the test asks for; every wait is bounded, and on exit it ends only the
processes it started, by PID, in reverse order.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from Xlib import X, Xatom, display, protocol

BUILD_DIR = os.environ.get("RUVELKA_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
PROGRAM = os.environ.get("RUVELKA_PROGRAM", os.path.join(BUILD_DIR, "ruvelka"))
FINDFACE = os.environ.get("RUVELKA_FINDFACE", os.path.join(BUILD_DIR, "tests", "findface"))
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")

FACE_SIZE = 61
TITLE = "Ruvelka"
# Where things are in the client area, in pixels.
START = (8 + 44, 8 + 16)
STOP = (104 + 44, 8 + 16)
KONEC = (56 + 44, 136 + 16)
DIE = (72 + 32, 56 + 32)
DIE_PICTURE = (74, 58)  # the picture's top-left, inside the two-pixel frame
CLIENT_SIZE = (213, 174)


def read_startup_line(fd, process, what, timeout=10):
    """One line a starting process writes to fd, without its newline."""
    data = b""
    deadline = time.monotonic() + timeout
    os.set_blocking(fd, False)
    try:
        while not data.endswith(b"\n"):
            if process.poll() is not None:
                raise RuntimeError(f"{what} ended while starting")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{what} did not start within {timeout} s")
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                time.sleep(0.01)
                continue
            if not chunk:
                raise RuntimeError(f"{what} closed its pipe")
            data += chunk
    finally:
        os.close(fd)
    return data.decode().strip()


def wait_until(predicate, timeout, interval=0.02, what="condition"):
    """Calls predicate until it returns something true; that value, or AssertionError."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)



def read_portal_setting(env, group, key, timeout):
    """The desktop portal's answer to Settings.Read on the session bus of `env`, as gdbus prints
    it; None when it fails (no portal, no such setting, no answer within `timeout` s)."""
    result = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
         "--object-path", "/org/freedesktop/portal/desktop",
         "--method", "org.freedesktop.portal.Settings.Read", group, key],
        env=env, capture_output=True, text=True, timeout=timeout)
    return result.stdout.strip() if result.returncode == 0 else None

# The colours of the die's pictures in the text pictures of tests/fixtures/faces.
FIXTURE_COLOURS = {".": b"\xff\xff\xff", "#": b"\x00\x00\x00", "-": b"\x40\x00\xff"}


FACE_COLOURS = set(FIXTURE_COLOURS.values())


def fixture_path(face):
    return os.path.join(FIXTURES, "faces", f"{face}.txt")


def face_pictures():
    """The six faces as bytes of RGB, from the text pictures of how they must look."""
    pictures = {}
    for face in range(1, 7):
        with open(fixture_path(face)) as f:
            rows = f.read().split("\n")[:FACE_SIZE]
        assert len(rows) == FACE_SIZE and all(len(row) == FACE_SIZE for row in rows), face
        pictures[face] = b"".join(FIXTURE_COLOURS[c] for row in rows for c in row)
    return pictures


def blocks(picture, k):
    """A face, as RGB bytes row by row, with every pixel made a k x k block."""
    rows = [b"".join(picture[i:i + 3] * k for i in range(y * FACE_SIZE * 3, (y + 1) * FACE_SIZE * 3, 3))
            for y in range(FACE_SIZE)]
    return b"".join(row for row in rows for _ in range(k))


class Mt19937:
    """The 32-bit Mersenne Twister as the C++ standard defines std::mt19937, from its default
    seed 5489."""

    def __init__(self, seed=5489):
        self.state = [seed]
        for i in range(1, 624):
            previous = self.state[-1]
            self.state.append((1812433253 * (previous ^ (previous >> 30)) + i) & 0xFFFFFFFF)
        self.index = 624

    def __call__(self):
        if self.index == 624:
            for i in range(624):
                y = (self.state[i] & 0x80000000) | (self.state[(i + 1) % 624] & 0x7FFFFFFF)
                self.state[i] = self.state[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.state[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        return y ^ (y >> 18)


def roll_faces(count):
    """The faces of the program's first `count` roll steps: each draw is the top 24 bits of the
    next std::mt19937 output over 2^24, and the face is the integer part of draw * 6 + 1."""
    engine = Mt19937()
    faces = []
    for _ in range(count):
        draw = (engine() >> 8) / 2 ** 24  # exact in a Python float
        faces.append(min(int(draw * 6 + 1), 6))
    return faces


def collapse(faces):
    """The sequence with consecutive repeats merged: what can be seen change on screen."""
    out = []
    for face in faces:
        if not out or out[-1] != face:
            out.append(face)
    return out


class Program:
    def __init__(self, session, process):
        self.session = session
        self.process = process
        self.pid = process.pid
        self.window = None

    def wait_window(self, timeout=10):
        self.window = wait_until(lambda: self.session.find_window(TITLE, self.pid), timeout,
                                 what=f"the window of PID {self.pid}")
        if self.session.wm:
            wait_until(lambda: self.session.frame_extents(self.window) is not None, timeout,
                       what="the window manager to frame the window")
            # Once framed, the window centres itself again with its frame: let it settle
            # before clicking at where it is.
            self.session.wait_still(self.window, timeout)
        return self.window

    def wait_exit(self, timeout=5):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"PID {self.pid} still runs after {timeout} s")

    def alive(self):
        return self.process.poll() is None

    def click(self, point):
        self.session.click(self.window, point)

    def die_pixels(self):
        return self.session.pixels(self.window, DIE_PICTURE[0], DIE_PICTURE[1], FACE_SIZE, FACE_SIZE)

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()


class XSession:
    def __init__(self, wm=False, screen="1280x1024x24"):
        self.wm = wm
        self.screen = screen
        self.processes = []
        self.tmp = None
        self.dpy = None
        self.launched = 0

    # -- setting up and tearing down -------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        self.tmp = tempfile.mkdtemp(prefix="ruvelka-x11-")
        self.runtime = os.path.join(self.tmp, "runtime")
        home = os.path.join(self.tmp, "home")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(home, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        # Inside dbus-run-session the programs share the test's session bus; in a sanitizer
        # build they report as the test asks.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.display_name = self._start_server()
        if self.display_name is None:
            return  # no X server at all
        self.env["DISPLAY"] = self.display_name
        self.dpy = display.Display(self.display_name)
        self.root = self.dpy.screen().root
        if self.wm:
            self.processes.append(subprocess.Popen(
                ["metacity", "--no-composite"], env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True))
            wait_until(lambda: self._property(self.root, "_NET_SUPPORTING_WM_CHECK"), 10,
                       what="metacity to manage the screen")

    def _start_server(self):
        """Starts the X server; its display name."""
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen,
                                 "-nolisten", "tcp", "-noreset"],
                                pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(xvfb)
        os.close(write_fd)
        return f":{read_startup_line(read_fd, xvfb, 'Xvfb')}"

    def start_session_bus(self, timeout=10):
        """Starts a D-Bus session bus of the session's own, for the programs started after it."""
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                f"--print-address={write_fd}"],
                               env=self.env, pass_fds=[write_fd], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
        self.processes.append(bus)
        os.close(write_fd)
        address = read_startup_line(read_fd, bus, "the session bus", timeout)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        return address

    def __exit__(self, *exc):
        if self.dpy is not None:
            try:
                self.dpy.close()
            except Exception:
                pass
            self.dpy = None
        for process in reversed(self.processes):
            stop_process(process)
        self.processes = []
        if self.tmp:
            end_runtime_processes(os.path.join(self.tmp, "runtime"))
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # -- programs ----------------------------------------------------------------------------

    def launch(self, args=(), env=None, program=None, unset=()):
        full_env = dict(self.env)
        full_env.update(env or {})
        for name in unset:
            full_env.pop(name, None)
        self.launched += 1
        stderr_path = os.path.join(self.tmp, f"stderr-{self.launched}.txt")
        with open(stderr_path, "wb") as stderr:
            process = subprocess.Popen([program or PROGRAM, *args], env=full_env,
                                       stdout=subprocess.DEVNULL, stderr=stderr)
        self.processes.append(process)
        result = Program(self, process)
        result.stderr_path = stderr_path
        return result

    def start(self, args=(), env=None):
        """Launches the program and waits for its window."""
        program = self.launch(args, env)
        program.wait_window()
        return program

    def start_service(self, *command):
        """Starts a helper process that lives as long as the session."""
        process = subprocess.Popen(list(command), env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        return process

    def run(self, *command, timeout=10, check=True):
        return subprocess.run(list(command), env=self.env, capture_output=True, text=True,
                              timeout=timeout, check=check)

    def xdotool(self, *args):
        self.run("xdotool", *[str(a) for a in args])

    # -- windows -----------------------------------------------------------------------------

    def _atom(self, name):
        return self.dpy.intern_atom(name)

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            prop = window.get_full_property(self._atom(name), kind)
        except Exception:
            return None
        return prop.value if prop else None

    def window_object(self, wid):
        return self.dpy.create_resource_object("window", wid)

    def _title(self, window):
        value = self._property(window, "_NET_WM_NAME")
        if value is None:
            value = self._property(window, "WM_NAME")
        if value is None:
            return None
        return value.decode() if isinstance(value, bytes) else value

    def viewable_windows(self):
        """Every mapped client window (one with WM_STATE or a title), as window ids."""
        found = []

        def walk(window):
            try:
                attrs = window.get_attributes()
                children = window.query_tree().children
            except Exception:
                return
            if attrs.map_state == X.IsViewable and self._title(window) is not None:
                found.append(window.id)
            for child in children:
                walk(child)

        self.dpy.sync()
        walk(self.root)
        return found

    def windows(self, pid=None):
        """The viewable client windows, of one process where pid is given: {id: title}."""
        found = {}
        for wid in self.viewable_windows():
            window = self.window_object(wid)
            if pid is not None and (self._property(window, "_NET_WM_PID") or [None])[0] != pid:
                continue
            found[wid] = self._title(window)
        return found

    def find_window(self, title, pid=None):
        return next((wid for wid, name in self.windows(pid).items() if name == title), None)

    def geometry(self, wid):
        """The client area's absolute position and size: (x, y, width, height)."""
        window = self.window_object(wid)
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, g.width, g.height)

    def wait_still(self, wid, timeout=5, still=0.2):
        """Waits until the window has kept its place for `still` seconds."""
        last = [self.geometry(wid), time.monotonic()]

        def settled():
            now = self.geometry(wid)
            if now != last[0]:
                last[:] = [now, time.monotonic()]
            return time.monotonic() - last[1] >= still

        wait_until(settled, timeout, what="the window to keep its place")

    def frame_extents(self, wid):
        value = self._property(self.window_object(wid), "_NET_FRAME_EXTENTS")
        return tuple(value) if value is not None and len(value) == 4 else None

    def frame(self, wid, unframed_ok=False):
        """The window with its frame, as the window manager tells the frame's extents: (x, y,
        width, height). Where it tells none, the window alone if `unframed_ok`, else a failure."""
        extents = self.frame_extents(wid)
        if extents is None:
            if not unframed_ok:
                raise AssertionError(f"the window manager tells no frame of window {wid:#x}")
            extents = (0, 0, 0, 0)
        x, y, width, height = self.geometry(wid)
        left, right, top, bottom = extents
        return x - left, y - top, width + left + right, height + top + bottom

    def screen_size(self):
        s = self.dpy.screen()
        return s.width_in_pixels, s.height_in_pixels

    def atom_names(self, wid, name):
        value = self._property(self.window_object(wid), name, Xatom.ATOM)
        return {self.dpy.get_atom_name(a) for a in value} if value is not None else set()

    def icons(self, wid):
        """_NET_WM_ICON as {(width, height): [ARGB pixels]}."""
        value = self._property(self.window_object(wid), "_NET_WM_ICON", Xatom.CARDINAL)
        icons, i = {}, 0
        values = list(value) if value is not None else []
        while i + 2 <= len(values):
            width, height = values[i], values[i + 1]
            icons[(width, height)] = values[i + 2:i + 2 + width * height]
            i += 2 + width * height
        return icons

    def normal_hints(self, wid):
        return self.window_object(wid).get_wm_normal_hints()

    def transient_for(self, wid):
        value = self._property(self.window_object(wid), "WM_TRANSIENT_FOR", Xatom.WINDOW)
        return value[0] if value is not None else None

    def send_delete(self, wid):
        """Asks the window to close as a close box does (WM_DELETE_WINDOW)."""
        window = self.window_object(wid)
        event = protocol.event.ClientMessage(
            window=window, client_type=self._atom("WM_PROTOCOLS"),
            data=(32, [self._atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.dpy.flush()

    # -- input and pixels ----------------------------------------------------------------------

    def click(self, wid, point):
        self.xdotool("mousemove", "--window", wid, point[0], point[1], "click", "1")
        self.park_pointer()

    def park_pointer(self):
        """Moves the pointer out of the way: a hovered button repaints itself."""
        width, height = self.screen_size()
        self.xdotool("mousemove", width - 1, height - 1)

    def pixels(self, wid, x, y, width, height, window=None):
        """RGB bytes of a region of a window (or of the root window when wid is None)."""
        drawable = self.root if wid is None else self.window_object(wid)
        image = drawable.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        out = bytearray(width * height * 3)
        # 24-bit visuals are 32 bits a pixel: B, G, R, unused.
        for i in range(width * height):
            out[3 * i] = data[4 * i + 2]
            out[3 * i + 1] = data[4 * i + 1]
            out[3 * i + 2] = data[4 * i]
        return bytes(out)


def descendants(accessible):
    """Every object below an AT-SPI accessible, depth first."""
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def runtime_processes(runtime):
    """The PIDs of the processes that run with this session's runtime folder."""
    marker = f"XDG_RUNTIME_DIR={runtime}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
            with open(f"/proc/{entry}/stat", "rb") as f:
                state = f.read().rsplit(b")", 1)[1].split()[0]
        except OSError:
            continue
        if marker in environ and state != b"Z":
            found.append(int(entry))
    return found


def program_name(pid):
    """The file name of the program a process runs, or "" where it is gone."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return os.path.basename(f.read().split(b"\0")[0].decode(errors="replace"))
    except OSError:
        return ""


def end_runtime_processes(runtime, timeout=3, which=None):
    """Ends, by PID, what a session's bus or compositor started for it and left running; only
    the programs `which` takes (called with a program's file name), where it is given."""
    strays = runtime_processes(runtime)
    if which is not None:
        strays = [pid for pid in strays if which(program_name(pid))]
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in strays:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + timeout
        while strays and time.monotonic() < deadline:
            time.sleep(0.05)
            strays = [pid for pid in strays if pid in runtime_processes(runtime)]
        if not strays:
            return


def stop_process(process, timeout=3):
    if process.poll() is not None:
        return
    try:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=timeout)
    except ProcessLookupError:
        pass


class FaceWatcher:
    """Tells which face a window's die shows, from its pixels."""

    def __init__(self):
        self.pictures = face_pictures()
        self.faces = {picture: face for face, picture in self.pictures.items()}

    def face(self, program):
        """1 to 6, or 0 when the die shows anything else."""
        return self.faces.get(program.die_pixels(), 0)

    def watch(self, program, seconds, interval=0.01):
        """Samples the die for a while: (faces seen, the sampler kept up with every tick)."""
        seen = []
        kept_up = True
        deadline = time.monotonic() + seconds
        last = time.monotonic()
        while time.monotonic() < deadline:
            seen.append(self.face(program))
            now = time.monotonic()
            # A sampler that slept through most of a 200 ms tick may have missed a face.
            kept_up = kept_up and now - last < 0.15
            last = now
            time.sleep(interval)
        return seen, kept_up


def is_prefix(short, long):
    return long[:len(short)] == short


def is_subsequence(short, long):
    it = iter(long)
    return all(any(x == y for y in it) for x in short)


class WestonSession(XSession):
    """A headless Wayland desktop (weston) with XWayland, in place of Xvfb.

    The programs get both WAYLAND_DISPLAY and DISPLAY, as on a Wayland desktop. weston runs
    with its debug protocol on, which weston-screenshooter needs."""

    SOCKET = "ruvelka-wayland"

    def __init__(self, size=(1280, 1024), xwayland=True):
        super().__init__(wm=False)
        self.size = size
        self.xwayland = xwayland

    def _start_server(self):
        log = os.path.join(self.tmp, "weston.log")
        env = dict(self.env)
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--socket={self.SOCKET}", f"--width={self.size[0]}", f"--height={self.size[1]}",
             *(["--xwayland"] if self.xwayland else []), f"--log={log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(self.weston)

        def xwayland_display():
            try:
                with open(log) as f:
                    for line in f:
                        if "xserver listening on display" in line:
                            return line.rsplit(" ", 1)[1].strip()
            except FileNotFoundError:
                pass
            if self.weston.poll() is not None:
                raise RuntimeError("weston ended")
            return None

        self.env["WAYLAND_DISPLAY"] = self.SOCKET
        if not self.xwayland:
            socket = os.path.join(self.runtime, self.SOCKET)
            wait_until(lambda: os.path.exists(socket), 15, what="weston's socket")
            return None
        return wait_until(xwayland_display, 15, what="weston's XWayland")

    def wait_desktop(self):
        """XWayland starts on the first X client (this session's own connection): wait until
        its screen has the output's size and weston manages it, then a little more for the
        output's size to reach every X client."""
        wait_until(lambda: self.screen_size() == self.size, 10, what="XWayland's screen size")
        wait_until(lambda: self._property(self.root, "_NET_SUPPORTING_WM_CHECK"), 10,
                   what="weston's window manager")
        time.sleep(0.5)

    def screenshot_file(self):
        """A screenshot of the whole output, as a PNG file's path."""
        folder = tempfile.mkdtemp(dir=self.tmp)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True,
                       capture_output=True, timeout=20)
        files = [f for f in os.listdir(folder) if f.endswith(".png")]
        assert len(files) == 1, files
        return os.path.join(folder, files[0])

    def requested_position(self, wid):
        """The position the program asked for in WM_NORMAL_HINTS, or None."""
        value = self._property(self.window_object(wid), "WM_NORMAL_HINTS")
        if value is None or not value[0] & 0x3:  # USPosition or PPosition
            return None
        return tuple(v - (1 << 32) if v >= 1 << 31 else v for v in value[1:3])

    def motif_hints(self, wid):
        value = self._property(self.window_object(wid), "_MOTIF_WM_HINTS")
        return list(value) if value is not None else None


def locate_face(png, face):
    """Where face `face` is in a PNG, (x, y) of its top-left, or None."""
    out = subprocess.run([FINDFACE, png, fixture_path(face)], check=True, capture_output=True,
                         text=True, timeout=60).stdout.split()
    return (int(out[0]), int(out[1])) if out else None


class ProgramTest(unittest.TestCase):
    """A test case with an X server of its own for each test, under metacity where
    WINDOW_MANAGER is set, and the program's faces and rolls to compare with."""

    WINDOW_MANAGER = False
    # The die before any tick, then the faces of the roll steps, as they are seen to change.
    EXPECTED = None

    @classmethod
    def setUpClass(cls):
        cls.watcher = FaceWatcher()
        if ProgramTest.EXPECTED is None:
            ProgramTest.EXPECTED = collapse([1] + roll_faces(200))

    def setUp(self):
        self.session = XSession(wm=self.WINDOW_MANAGER).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)

    def start_program(self, args=(), env=None):
        """Starts the program and waits until its window shows face 1."""
        program = self.session.start(args, env)
        self.session.park_pointer()
        wait_until(lambda: self.watcher.face(program) == 1, 5, what="face 1 on the screen")
        return program

    def assert_follows_generator(self, seen, kept_up):
        """The faces sampled from a rolling die are the program's own sequence from its start."""
        self.assertNotIn(0, seen, "the die showed something that is no face")
        shown = collapse(seen)
        self.assertGreaterEqual(len(shown), 5, f"the die hardly changed: {shown}")
        if kept_up:
            self.assertTrue(is_prefix(shown, self.EXPECTED), f"{shown} is not how {self.EXPECTED} begins")
        else:
            # The sampler itself was held up and may have missed a face; the order still holds.
            self.assertTrue(is_subsequence(shown, self.EXPECTED), f"{shown} not in {self.EXPECTED}")
