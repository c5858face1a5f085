# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""KDE's KWin as a Wayland compositor, with the program's window as a Wayland client.

A Wayland window cannot be seen from the X server, so everything is read from KWin and from
the program itself: the windows as KWin has them (a KWin script that prints them into KWin's
log), KWin's own output in device pixels, and the program's controls over AT-SPI, which is
also how the tests press its buttons.

KWin runs nested: its output is a window on an Xvfb of the output's device size, which it
fills at 0, 0, pixel for pixel, so the output is read from that X server as the user would
see it. KWin 5.27 and 6.3 both run that way; what differs between them is in one place each:
the names in KWin's scripting API (SCRIPT_API) and how the output gets its scale
(KWinWaylandSession._scale_output).

KWinWaylandChecks holds the checks; a test module runs them at one scale by mixing them into
a unittest.TestCase with SCALE set.
"""

import configparser
import glob
import itertools
import json
import os
import re
import subprocess
import time

from Xlib import X, display
from Xlib.protocol import display as protocol_display
from Xlib.protocol import event as protocol_event

from desktops import SCREEN, START_TIMEOUT, KWinWayland, required
from x11harness import (CLIENT_SIZE, DIE_PICTURE, FACE_COLOURS, FACE_SIZE, PROGRAM, TITLE,
                        blocks, descendants, face_pictures, read_startup_line,
                        stop_process, wait_until)

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
QUESTION_TITLE = "Konec"
# KWin's scripting API under the names the scripts use: KWin 6 calls windows what KWin 5.27
# called clients (windowList, windowAdded, activeWindow for clientList, clientAdded,
# activeClient).
SCRIPT_API = r"""
var windowList = function () {
    return workspace.windowList ? workspace.windowList() : workspace.clientList();
};
var windowAdded = workspace.windowAdded || workspace.clientAdded;
var activate = function (c) {
    if ("activeWindow" in workspace) workspace.activeWindow = c; else workspace.activeClient = c;
};
"""
# What KWin tells of each window; rectangles in logical pixels, the client area as
# bufferGeometry (a Wayland window with a frame drawn by KWin has no shadow of its own).
WINDOW_SCRIPT = SCRIPT_API + r"""
var list = windowList();
for (var i = 0; i < list.length; ++i) {
    var c = list[i];
    var rect = function (r) { return [r.x, r.y, r.width, r.height]; };
    print("%(marker)s " + JSON.stringify({
        caption: c.caption, pid: c.pid, resourceClass: c.resourceClass,
        desktopFileName: c.desktopFileName, x11: c.windowId !== undefined,
        frame: rect(c.frameGeometry), client: rect(c.bufferGeometry),
        minSize: [c.minSize.width, c.minSize.height], maxSize: [c.maxSize.width, c.maxSize.height],
        closeable: c.closeable, minimizable: c.minimizable, maximizable: c.maximizable,
        resizeable: c.resizeable,
        transientFor: c.transientFor ? c.transientFor.caption : null }));
}
print("%(marker)s end");
"""
# Every place KWin gives a window, from its appearing on.
WATCH_SCRIPT = SCRIPT_API + r"""
function tell(c) {
    var r = c.frameGeometry;
    print("%(marker)s " + JSON.stringify({ caption: c.caption, pid: c.pid,
                                           frame: [r.x, r.y, r.width, r.height] }));
}
windowAdded.connect(function (c) {
    tell(c);
    c.frameGeometryChanged.connect(function () { tell(c); });
});
print("%(marker)s watching");
"""
# Acts on the window of a caption and PID as a user of KWin can: %(act)s is run with `c`.
ACT_SCRIPT = SCRIPT_API + r"""
var list = windowList();
for (var i = 0; i < list.length; ++i) {
    var c = list[i];
    if (c.caption.replace(/ <\d+>\u200e?$/, "") === %(caption)s && c.pid === %(pid)d) {
        %(act)s
    }
}
print("%(marker)s done");
"""


def plain(caption):
    """A window's caption without the " <2>" KWin adds to a second window of the same name."""
    return re.sub(r" <\d+>\u200e?$", "", caption) if caption is not None else None


class KWinWaylandSession(KWinWayland):
    """KWin's Wayland session at a scale, with an accessibility bus; the programs it launches
    get WAYLAND_DISPLAY and DISPLAY, as on KDE Plasma's Wayland session. KWin draws its output
    into a window on an Xvfb of the output's device size."""

    def __init__(self, scale=1):
        super().__init__()
        self.scale = scale
        self.scripts = itertools.count()
        self.output = None

    def output_size(self):
        """The output's size in device pixels."""
        return tuple(round(side * self.scale) for side in SCREEN)

    def _start_server(self):
        # The X server KWin draws its output on, then the bus and KWin (with XWayland).
        read_fd, write_fd = os.pipe()
        width, height = self.output_size()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
                                pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(xvfb)
        os.close(write_fd)
        self.output_display = f":{read_startup_line(read_fd, xvfb, 'Xvfb')}"
        xwayland = super()._start_server()
        self._scale_output()
        return xwayland

    def compositor_command(self, child):
        command = super().compositor_command(child)
        kwin, options = command[0], command[1:-1]
        options.remove("--virtual")
        return [kwin, "--x11-display", self.output_display, "--scale", str(self.scale),
                *options, command[-1]]

    def compositor_env(self):
        # KWin's scripts may print.
        return dict(self.env, QT_LOGGING_RULES="kwin_scripting=true")

    def _scale_output(self):
        """Gives KWin's output the session's scale, and waits for XWayland's screen to follow.
        KWin 5.27 takes the scale from --scale; KWin 6.3 makes its window the device size from
        --scale but keeps the output at scale 1, and takes the scale from KDE's display
        settings (kscreen-doctor)."""
        if self.scale != 1 and self._kwin_version() >= (6,):
            env = dict(self.env, QT_QPA_PLATFORM="wayland")

            def outputs():
                found = subprocess.run([required("kscreen-doctor"), "-j"], env=env,
                                       capture_output=True, text=True, timeout=START_TIMEOUT)
                try:
                    return json.loads(found.stdout)["outputs"]
                except (ValueError, KeyError):
                    return None

            found = wait_until(outputs, START_TIMEOUT, interval=0.2, what="KWin's outputs")
            assert len(found) == 1, found
            subprocess.run([required("kscreen-doctor"),
                            f"output.{found[0]['name']}.scale.{self.scale}"],
                           env=env, capture_output=True, timeout=START_TIMEOUT, check=True)
        wait_until(lambda: self._xwayland_size() == self.xwayland_screen(), START_TIMEOUT,
                   interval=0.1, what="XWayland's screen to take the output's scale")

    def xwayland_scale(self):
        """The scale KWin has X11 programs draw at (kwinrc's [Xwayland] Scale, 1 unless set):
        KWin 5.27 leaves it at 1 and enlarges their windows; KWin 6.3 sets it to the output's
        scale, and the programs scale themselves."""
        config = configparser.ConfigParser(interpolation=None, strict=False)
        config.read(os.path.join(self.env["HOME"], ".config", "kwinrc"))
        return float(config.get("Xwayland", "Scale", fallback="1"))

    def xwayland_screen(self):
        """XWayland's screen size: the output in the pixels of X11 programs."""
        return tuple(round(side * self.xwayland_scale()) for side in SCREEN)

    def _xwayland_size(self):
        """XWayland's screen size, from a new connection: an open one keeps its first size."""
        said = subprocess.run(["xwininfo", "-root"], env=self.env, capture_output=True,
                              text=True, timeout=START_TIMEOUT).stdout
        found = [re.search(rf"{side}: *(\d+)", said) for side in ("Width", "Height")]
        return tuple(int(m.group(1)) for m in found) if all(found) else None

    def _kwin_version(self):
        """KWin's version, as a tuple of numbers."""
        said = subprocess.run([self.compositor.args[0], "--version"], env=self.env,
                              capture_output=True, text=True, timeout=START_TIMEOUT).stdout
        return tuple(int(n) for n in re.search(r"(\d+(?:\.\d+)*)", said).group(1).split("."))

    def _start(self):
        # As WaylandDesktop._start, with XWayland's screen at the size _scale_output waited
        # for: KWin 6.3 gives it the output's device size.
        self._start_compositor()
        self.wait_managed(self.compositor)
        self.wm = True
        import dbus  # python3-dbus: KWin's interfaces
        self.dbus = dbus
        self.bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.start_service(BUS_LAUNCHER, "--launch-immediately")
        # The test's own connection to the output's X server, with python-xlib's table of
        # extension events fresh for it (see Desktop._connect).
        protocol_display.Display.event_classes = protocol_event.event_class.copy()
        self.output = display.Display(self.output_display)
        self.output.display.event_classes = protocol_display.Display.event_classes
        screen = self.output.screen()
        assert (screen.width_in_pixels, screen.height_in_pixels) == self.output_size()

    def __exit__(self, *exc):
        if self.output is not None:
            try:
                self.output.close()
            except Exception:
                pass
            self.output = None
        return super().__exit__(*exc)

    def launch_accessible(self, env=None):
        """Launches the program with its AT-SPI bridge on."""
        return self.launch(env=dict({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}, **(env or {})))

    # -- KWin's scripts --------------------------------------------------------------------------

    def _kwin_log(self):
        with open(os.path.join(self.tmp, f"{self.NAME}.log"), errors="replace") as f:
            return f.read()

    def run_script(self, source, timeout=10):
        """Runs a KWin script; the JSON it printed after its marker, line by line, once it
        printed its last line (a bare word)."""
        number = next(self.scripts)
        marker = f"ruvelka-{number}"
        path = os.path.join(self.tmp, f"script-{number}.js")
        with open(path, "w") as f:
            f.write(source.replace("%(marker)s", marker))
        self.bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                               "loadScript", "ss", (path, marker))
        self.bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                               "start", "", ())

        def printed():
            lines = [line.split(f"{marker} ", 1)[1] for line in self._kwin_log().splitlines()
                     if f"{marker} " in line]
            return lines if lines and not lines[-1].startswith(("{", "[")) else None

        lines = wait_until(printed, timeout, what=f"KWin to run script {marker}")
        return marker, [json.loads(line) for line in lines[:-1]]

    def script_output(self, marker):
        """What a script that still runs has printed so far, as JSON."""
        return [json.loads(line.split(f"{marker} ", 1)[1])
                for line in self._kwin_log().splitlines()
                if f"{marker} {{" in line]

    def unload_script(self, marker):
        self.bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                               "unloadScript", "s", (marker,))

    def kwin_windows(self, pid=None):
        """The windows KWin manages, of one process where pid is given."""
        _, found = self.run_script(WINDOW_SCRIPT)
        return [w for w in found if pid is None or w["pid"] == pid]

    def kwin_window(self, caption, pid):
        return next((w for w in self.kwin_windows(pid) if plain(w["caption"]) == caption), None)

    def wait_kwin_window(self, caption, pid, timeout=20):
        return wait_until(lambda: self.kwin_window(caption, pid), timeout, interval=0.2,
                          what=f"KWin to show {caption!r} of PID {pid}")

    def act(self, caption, pid, act):
        """Runs `act` (JavaScript, on `c`) on the window of that caption and PID."""
        self.run_script(ACT_SCRIPT.replace("%(caption)s", json.dumps(caption))
                        .replace("%(pid)d", str(pid)).replace("%(act)s", act))

    # -- KWin's output ---------------------------------------------------------------------------

    def output_pixels(self, x, y, width, height):
        """RGB bytes of a rectangle of the output as KWin shows it, in device pixels, row by
        row."""
        image = self.output.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data  # 24-bit visuals are 32 bits a pixel: B, G, R, unused
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return bytes(rgb)


def foreign_pixels(picture):
    """How many pixels of an RGB picture are none of the faces' three colours."""
    return sum(1 for i in range(0, len(picture), 3) if picture[i:i + 3] not in FACE_COLOURS)


def desktop_entry_name():
    """The desktop entry's file name without .desktop: the window's app id on Wayland."""
    path = os.environ.get("RUVELKA_DESKTOP_ENTRY")
    if not path:
        found = glob.glob(os.path.join(os.path.dirname(os.path.abspath(PROGRAM)), "data",
                                       "*.desktop"))
        assert len(found) == 1, f"expected one desktop entry beside the program, found {found}"
        path = found[0]
    return os.path.basename(path)[:-len(".desktop")]


def press_button(button):
    """Presses a push button found on the AT-SPI bus, by its Press action."""
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


class SessionAccessibility:
    """For a test class that reads the programs of its session (cls.session, made in setUpClass)
    over AT-SPI: the AT-SPI library of this process keeps to the first session bus it finds, so
    the session's must be the first (one session a process), and the process's own is given
    back at the end, with the session."""

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)
        cls.stop_listening()

    @classmethod
    def listen_on(cls, env):
        cls.saved_bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        import pyatspi
        cls.atspi = pyatspi

    @classmethod
    def stop_listening(cls):
        if not hasattr(cls, "saved_bus"):
            return
        if cls.saved_bus is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.saved_bus

    def application(self, program):
        # The program's windows. Qt's GTK 3 theme loads GTK, whose own accessibility puts a
        # second application of the same process on the bus, with nothing in it.
        def look():
            for app in self.atspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == program.pid and app.childCount:
                    return app
            return None
        return wait_until(look, 10, interval=0.1, what="the program on the AT-SPI bus")




class KWinWaylandChecks(SessionAccessibility):
    """The program on KWin's Wayland session at SCALE: a Wayland window, whose die is exact
    SCALE x SCALE blocks of the face on KWin's output, rolling and stopped; placed in the
    middle by KWin and never moved; fixed in size, with no maximise (KWin grants minimise to
    every window: its policy); the quit question centred over the window and answered; the
    close box; the controls over AT-SPI."""

    SCALE = None

    @classmethod
    def setUpClass(cls):
        cls.session = KWinWaylandSession(cls.SCALE).__enter__()
        try:
            cls.listen_on(cls.session.env)
            cls.faces = {blocks(picture, cls.SCALE): face
                         for face, picture in face_pictures().items()}
            marker, _ = cls.session.run_script(WATCH_SCRIPT)
            cls.shown = cls.session.launch_accessible()
            cls.window = cls.session.wait_kwin_window(TITLE, cls.shown.pid)
            time.sleep(0.5)  # any later move would come within this
            cls.placements = [w for w in cls.session.script_output(marker)
                              if w["pid"] == cls.shown.pid]
            cls.session.unload_script(marker)
        except BaseException:
            cls.tearDownClass()
            raise

    # -- helpers --------------------------------------------------------------------------------

    def start(self):
        """A program of this test's own, with its window up; ended with the test."""
        program = self.session.launch_accessible()
        self.addCleanup(stop_process, program.process)
        self.session.wait_kwin_window(TITLE, program.pid)
        return program

    def find(self, program, role, name, within=None):
        def look():
            for item in descendants(within or self.application(program)):
                if item.getRole() == role and item.name == name:
                    return item
            return None
        return wait_until(look, 10, interval=0.1, what=f"{name!r} on the AT-SPI bus")

    def press(self, program, caption, within=None):
        press_button(self.find(program, self.atspi.ROLE_PUSH_BUTTON, caption, within))

    def die_on_output(self, program):
        """The die's picture on KWin's output, in device pixels, where KWin has the window's
        client area: (the face it is exactly, or 0; how many pixels are no face colour)."""
        window = self.session.kwin_window(TITLE, program.pid)
        client = window["client"]
        if window["x11"]:  # through XWayland, in the pixels of X11 programs
            ratio = self.session.xwayland_scale()
            client = [v / ratio for v in
                      self.session.geometry(self.session.find_window(TITLE, program.pid))]
        k = self.SCALE
        picture = self.session.output_pixels(round((client[0] + DIE_PICTURE[0]) * k),
                                             round((client[1] + DIE_PICTURE[1]) * k),
                                             FACE_SIZE * k, FACE_SIZE * k)
        return self.faces.get(picture, 0), foreign_pixels(picture)

    @staticmethod
    def centre(rect):
        x, y, width, height = rect
        return (x + width / 2, y + height / 2)

    # -- the route ------------------------------------------------------------------------------

    def test_runs_as_a_wayland_window(self):
        self.assertFalse(self.window["x11"], self.window)
        self.assertIsNone(self.session.find_window(TITLE, self.shown.pid),
                          "the window is on XWayland's X server")
        self.assertEqual(self.window["desktopFileName"], desktop_entry_name())

    def test_no_wayland_display_named_goes_through_x11(self):
        # Started from a session that names no Wayland display (an X11 one of the same user),
        # the window stays off KWin's Wayland socket, which libwayland would find by its
        # default name: it goes up on the X server the session names.
        program = self.session.launch(env={"WAYLAND_DEBUG": "client"}, unset=("WAYLAND_DISPLAY",))
        self.addCleanup(stop_process, program.process)
        program.wait_window(20)
        self.assertNotIn("get_registry", program.stderr_text())

    # -- the die on the screen ------------------------------------------------------------------

    def test_die_sharp_rolling_and_stopped(self):
        program = self.start()
        # KWin lists the window before its first frame is on the output (on a busy machine, a
        # few frames later): the die is looked at until it is a face, for a bounded time.
        before = []

        def shown():
            before.append(self.die_on_output(program))
            return before[-1][0] != 0
        try:
            wait_until(shown, 10, interval=0.1, what="the die on KWin's output")
        except AssertionError:
            pass
        self.assertEqual(before[-1], (1, 0), "face 1 before the roll")
        self.press(program, "Start")
        seen = []
        for _ in range(12):
            face, foreign = self.die_on_output(program)
            self.assertNotEqual(face, 0, f"the rolling die is no face: {foreign} pixels are "
                                         "none of its colours")
            seen.append(face)
            time.sleep(0.07)
        self.assertGreater(len(set(seen)), 1, f"the die did not roll: {seen}")
        self.press(program, "Stop")
        time.sleep(0.5)
        stopped, foreign = self.die_on_output(program)
        self.assertNotEqual(stopped, 0, f"{foreign} pixels of the stopped die are no colour")
        time.sleep(0.5)
        self.assertEqual(self.die_on_output(program)[0], stopped, "the die moved after Stop")

    # -- the window -----------------------------------------------------------------------------

    def test_centred_where_it_stays(self):
        self.assertEqual(tuple(self.window["client"][2:]), CLIENT_SIZE)
        frame = self.window["frame"]
        self.assertGreater(frame[3], CLIENT_SIZE[1], "KWin drew no title bar")
        centre = self.centre(frame)
        self.assertLessEqual(abs(centre[0] - SCREEN[0] / 2), 0.5, frame)
        self.assertLessEqual(abs(centre[1] - SCREEN[1] / 2), 0.5, frame)
        places = {tuple(w["frame"]) for w in self.placements}
        self.assertTrue(self.placements, "KWin never told of the window appearing")
        self.assertEqual(places, {tuple(frame)}, "the window moved after it appeared")

    def test_fixed_size_without_maximise(self):
        program = self.start()
        window = self.session.kwin_window(TITLE, program.pid)
        self.assertEqual(tuple(window["minSize"]), CLIENT_SIZE)
        self.assertEqual(tuple(window["maxSize"]), CLIENT_SIZE)
        self.assertFalse(window["resizeable"])
        self.assertFalse(window["maximizable"])
        self.assertTrue(window["closeable"])
        self.assertTrue(window["minimizable"])  # KWin's policy, whatever the window asks
        # The user's own ways to make it larger: KWin's maximise and its shortcuts that
        # grow the active window to the screen's edges.
        self.session.act(TITLE, program.pid,
                         "activate(c); workspace.slotWindowMaximize(); "
                         "workspace.slotWindowExpandHorizontal(); "
                         "workspace.slotWindowExpandVertical();")
        time.sleep(0.5)
        after = self.session.kwin_window(TITLE, program.pid)
        self.assertEqual(after["client"], window["client"])
        self.assertEqual(after["frame"], window["frame"])

    def test_question_centred_on_the_window(self):
        program = self.start()
        self.press(program, "Konec")
        box = self.session.wait_kwin_window(QUESTION_TITLE, program.pid, 10)
        time.sleep(0.3)
        box = self.session.kwin_window(QUESTION_TITLE, program.pid)
        window = self.session.kwin_window(TITLE, program.pid)
        box_centre, window_centre = self.centre(box["frame"]), self.centre(window["frame"])
        self.assertLessEqual(abs(box_centre[0] - window_centre[0]), 2, (box, window))
        self.assertLessEqual(abs(box_centre[1] - window_centre[1]), 2, (box, window))
        # xdg-shell tells the compositor the box's parent but not that it is modal: Qt holds
        # the window's input back itself.
        self.assertEqual(plain(box["transientFor"]), TITLE)
        # No, then Yes, from the box's own buttons: No keeps the program, Yes ends it with 0.
        dialog = self.find(program, self.atspi.ROLE_ALERT, QUESTION_TITLE)
        self.press(program, "No", dialog)
        wait_until(lambda: self.session.kwin_window(QUESTION_TITLE, program.pid) is None, 10,
                   interval=0.2, what="No to close the question")
        self.assertTrue(program.alive())
        self.press(program, "Konec")
        dialog = self.find(program, self.atspi.ROLE_ALERT, QUESTION_TITLE)
        self.press(program, "Yes", dialog)
        self.assertEqual(program.wait_exit(10), 0)

    def test_close_box_ends_with_0(self):
        program = self.start()
        self.session.act(TITLE, program.pid, "c.closeWindow();")
        self.assertEqual(program.wait_exit(10), 0)

    def test_controls_over_atspi(self):
        program = self.shown
        roles = self.atspi
        # The window is the application's top-level object, named by its title.
        app = self.application(program)
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        window = next((w for w in windows if w is not None and w.name == TITLE), None)
        self.assertIsNotNone(window, [w.name for w in windows if w is not None])
        for caption in ("Start", "Stop", "Konec"):
            self.find(program, roles.ROLE_PUSH_BUTTON, caption, window)
        die = self.find(program, roles.ROLE_IMAGE, "Kostka", window)
        self.assertEqual(die.description, "1 oko")
