# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on GNOME's mutter on Wayland at 125, 150, 175 and 200 % (fractional scales
as GNOME's fractional scaling gives them), read from mutter's own output in device pixels.

There mutter 48 draws X11 programs at 100 % and resamples their windows; mutter 51 has them
draw at its scale rounded up to a whole one (200 % from 125 % to 200 %; GNOME's settings
daemon tells them so) and resamples them where that is not the output's scale. Where mutter
would resample the window, with a Qt that draws Wayland windows at fractional scales and has
GNOME's title bar (Qt 6.8), and GNOME's settings portal running, as in a GNOME session, the
window is a Wayland window: the die is the face's pixels made blocks of whole device pixels, in
the face's colours only, rolling and stopped; mutter puts the window in the middle; the title
bar is GNOME's, with the title and a close box only; the quit question goes up over the window
as mutter places a dialog (centred across, twice as much room below it as above) and is the
window's modal child. Where mutter has X11 programs draw at the output's scale (mutter 51 at
200 %), the window goes through XWayland in mutter's own frame, and the same is seen on the
output: the die sharp, the window in the middle, the title and a close box only; the question
is centred on the window, as the program puts it, and is its modal box. With Debian 12's Qt 6.4
the window goes through XWayland: those cases are skipped, saying so. GnomeRouteTest checks the
route on every Qt: through XWayland where no portal runs (none is started), where GNOME's
button layout names minimise or maximise, and at 100 %.

What is expected comes from the world: the layout's sizes, the faces as drawn in
tests/fixtures/faces, the output's size, mutter's placement of windows and dialogs.

Each scale runs in a process of its own (test_gnomescaled.GnomeScale150Test and so on): the
AT-SPI library the tests press the buttons with stays on the first session's bus."""

import os
import re
import subprocess
import time
import unittest

from kwinwayland import KWinWaylandChecks
from mutterwayland import (BLUE, FaceReader, MutterScaledWayland, colour_box, device_size,
                           marks, pixel, window_box)
from x11harness import CLIENT_SIZE, DIE_PICTURE, PROGRAM, TITLE, stop_process, wait_until

SCALES = (1.25, 1.5, 1.75, 2)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
QUESTION_TITLE = "Konec"
# The die's blue box in the layout, inside the picture: the picture's frame is 2 pixels, the
# face's outline 2 more.
BLUE_IN_CLIENT = (DIE_PICTURE[0] + 2, DIE_PICTURE[1] + 2)


def qt_version(program):
    """The version of the Qt the program runs with, from the library the dynamic linker finds
    for it."""
    ldd = subprocess.run(["ldd", program], capture_output=True, text=True, timeout=60).stdout
    found = re.search(r"libQt6Core\.so\.6 => (\S+)", ldd)
    version = found and re.search(r"\.so\.(6\.[0-9]+)", os.path.realpath(found[1]))
    return tuple(int(v) for v in version[1].split(".")) if version else (0, 0)


# The AT-SPI library keeps to the first session bus it was used on, for the whole process.
_atspi_bus = []

def qt_plugin(program, path):
    """Whether the Qt the program runs with has a plugin (a path under its plugin folder)."""
    ldd = subprocess.run(["ldd", program], capture_output=True, text=True, timeout=60).stdout
    found = re.search(r"libQt6Core\.so\.6 => (\S+)", ldd)
    if not found:
        return False
    folder = os.path.dirname(os.path.realpath(found[1]))
    return os.path.exists(os.path.join(folder, "qt6", "plugins", path))


# Qt's Wayland windows follow fractional scales from 6.5 on (wp_fractional_scale_v1), and
# qt6-wayland has a GNOME-style title bar from 6.8 on; without both the program keeps to
# XWayland on GNOME (Debian 12's Qt 6.4).
QT_DRAWS_FRACTIONAL = (qt_version(PROGRAM) >= (6, 5)
                       and qt_plugin(PROGRAM, "wayland-decoration-client/libadwaita.so"))


class GnomeScaledChecks:
    """The program on mutter's Wayland session at SCALE."""

    SCALE = None

    @classmethod
    def setUpClass(cls):
        if not QT_DRAWS_FRACTIONAL:
            raise unittest.SkipTest(
                "this Qt draws Wayland windows at whole scales only, or has no GNOME title bar "
                "(Qt 6.4): on GNOME the program goes through XWayland, which mutter enlarges at "
                "fractional scales; GnomeRouteTest checks that it does")
        if _atspi_bus:
            raise unittest.SkipTest(
                "one scale to a process: AT-SPI keeps to the session bus of the scale tested "
                f"first ({_atspi_bus[0]}); run each class alone, as ctest does")
        _atspi_bus.append(cls.SCALE)
        cls.session = MutterScaledWayland(cls.SCALE, portal=True).__enter__()
        cls.saved_bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        try:
            # Nothing is resampled where mutter has X11 programs draw at the output's scale:
            # there the window keeps mutter's own frame, through XWayland.
            cls.through_x11 = cls.session.x11_scale() == cls.SCALE
            cls.session.start_service(BUS_LAUNCHER, "--launch-immediately")
            # The AT-SPI library of this process keeps to the first bus it finds: this one.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.session.env["DBUS_SESSION_BUS_ADDRESS"]
            import pyatspi
            cls.atspi = pyatspi
            cls.reader = FaceReader(cls.SCALE)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        session = getattr(cls, "session", None)
        if session is not None:
            session.__exit__(None, None, None)
        if getattr(cls, "saved_bus", None) is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.saved_bus

    def setUp(self):
        # One window at a time on the output: each test starts the program and ends it.
        self.addCleanup(wait_until, lambda: colour_box(self.session.screenshot(), BLUE) is None,
                        10, interval=0.2, what="the window to leave the output")
        self.program = self.session.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                                "WAYLAND_DEBUG": "client"})
        self.addCleanup(stop_process, self.program.process)
        self.first = self.wait_still()

    def wait_still(self):
        """The output once the die is on it and the picture holds still."""
        return self.session.still_screenshot()

    # AT-SPI, as in the tests of KWin's session: the buttons are pressed as a user's assistive
    # tool presses them (mutter's own input cannot be driven from outside).
    application = KWinWaylandChecks.application
    find = KWinWaylandChecks.find
    press = KWinWaylandChecks.press

    # -- reading the output ---------------------------------------------------------------------

    def layout(self, shot):
        """Where the window is on the output, in device pixels: (its box, left, top, right and
        bottom included; the client area's top-left), from the die's blue box."""
        die = colour_box(shot, BLUE)
        self.assertIsNotNone(die, "no die on mutter's output")
        k = self.SCALE
        box = window_box(shot, (die[1] + die[3]) // 2, (die[0] + die[2]) // 2)
        client = (die[0] - BLUE_IN_CLIENT[0] * k, die[1] - BLUE_IN_CLIENT[1] * k)
        return box, client

    def face(self, shot, what):
        face, wrong = self.reader.read(shot)
        if not face:
            self.fail(f"{what}: {wrong}")
        return face

    # -- the route ------------------------------------------------------------------------------

    def test_route(self):
        self.assertEqual(self.session.output_scale(), self.SCALE, "mutter's own scale")
        wire = self.program.stderr_text()
        if self.through_x11:
            self.assertIsNotNone(self.session.find_window(TITLE, self.program.pid),
                                 "the window is not on XWayland's X server")
            self.assertNotIn("create_surface", wire, "the program made a Wayland surface")
            return
        self.assertIsNone(self.session.find_window(TITLE, self.program.pid),
                          "the window is on XWayland's X server")
        self.assertTrue(re.search(r'xdg_toplevel#\d+\.set_title\("Ruvelka"\)', wire),
                        "no xdg-shell window of that title")
        # Told mutter's scale, in 120ths, as a window that draws at it.
        told = f"preferred_scale({round(self.SCALE * 120)})"
        self.assertTrue(told in wire, f"the window was never told {told}")

    # -- the die on the screen ------------------------------------------------------------------

    def test_die_sharp_rolling_and_stopped(self):
        self.assertEqual(self.face(self.first, "before the roll"), 1)
        program = self.program
        self.press(program, "Start")
        seen = []
        for i in range(6):
            seen.append(self.face(self.session.screenshot(), f"rolling, look {i + 1}"))
        self.assertGreater(len(set(seen)), 1, f"the die did not roll: {seen}")
        self.press(program, "Stop")
        time.sleep(0.5)
        stopped = self.face(self.session.screenshot(), "stopped")
        time.sleep(0.5)
        self.assertEqual(self.face(self.session.screenshot(), "stopped, later"), stopped,
                         "the die moved after Stop")

    # -- the window -----------------------------------------------------------------------------

    def test_centred_at_its_size(self):
        k = self.SCALE
        self.assertEqual(self.first[:2], device_size(k), "the output's device size")
        box, client = self.layout(self.first)
        left, top, right, bottom = (v / k for v in box)
        right, bottom = right + 1 / k, bottom + 1 / k  # the last pixel's far edge
        # The client area as laid out, with at most a pixel of the title bar's border on
        # either side and below, and the title bar above.
        self.assertLessEqual(abs((right - left) - CLIENT_SIZE[0]), 3, box)
        self.assertLessEqual(abs(client[0] / k - left), 2, (box, client))
        self.assertLessEqual(abs(bottom - (client[1] / k + CLIENT_SIZE[1])), 2, (box, client))
        self.assertGreater(client[1] / k - top, 24, "no title bar above the window")
        # In the middle of the output: mutter places a window of an odd size a half pixel off.
        width, height = device_size(k)
        self.assertLessEqual(abs((left + right) / 2 - width / k / 2), 1, box)
        self.assertLessEqual(abs((top + bottom) / 2 - height / k / 2), 1, box)

    def test_title_bar_with_close_box_only(self):
        k = self.SCALE
        box, client = self.layout(self.first)
        # The title bar's inside, below its rounded corners and above its lower border.
        bar = (box[0] + round(2 * k), box[1] + round(12 * k), box[2] - round(2 * k),
               round(client[1]) - round(2 * k))
        found = marks(self.first, bar, round(4 * k))
        middle = (box[0] + box[2]) / 2
        width = box[2] - box[0]
        self.assertEqual(len(found), 2, f"the title and one box expected: {found} in {bar}")
        title, close = found
        self.assertTrue(title[0] < middle < title[1], f"the title {title} is not in the middle")
        self.assertGreater((close[0] + close[1]) / 2, box[0] + 0.85 * width,
                           f"the one box {close} is not at the right end")

    def test_question_over_the_window(self):
        program = self.program
        before = self.first
        self.press(program, "Konec")
        dialog = self.find(program, self.atspi.ROLE_ALERT, QUESTION_TITLE)
        time.sleep(1)
        after = self.session.screenshot()
        k = self.SCALE
        box, client = self.layout(before)
        # The question's left, right and bottom edges: what it changed of the window below
        # the window's title bar and above its bottom border, both of which turn to the
        # inactive colours across, as a whole (the border a pixel, and at a fractional scale
        # the row the window's edge partly covers).
        inset = round(3 * k)
        changed = [(x, y) for y in range(round(client[1]), box[3] - round(k) + 1)
                   for x in range(box[0] + inset, box[2] - inset + 1)
                   if pixel(before, x, y) != pixel(after, x, y)]
        self.assertTrue(changed, "no question over the window")
        if self.through_x11:
            self.assert_question_centred(program)
        else:
            self.assert_question_placed_by_mutter(program, before, after, changed)
        # Yes ends the program with 0.
        self.press(program, "Yes", dialog)
        self.assertEqual(program.wait_exit(10), 0)

    def assert_question_centred(self, program):
        """Through XWayland: the question centred on the window, frame on frame (XWayland's
        screen is in the device pixels X11 programs draw at), the window's modal box."""
        session = self.session
        window = session.find_window(TITLE, program.pid)
        question = wait_until(lambda: session.find_window(QUESTION_TITLE, program.pid), 10,
                              what="the question on XWayland")
        session.wait_still(question)

        def frame_centre(wid):
            x, y, width, height = session.frame(wid, unframed_ok=True)
            return (x + width / 2, y + height / 2)

        (wx, wy), (qx, qy) = frame_centre(window), frame_centre(question)
        k = session.x11_scale()
        self.assertLessEqual(abs(qx - wx) / k, 2, f"question at {qx, qy}, window at {wx, wy}")
        self.assertLessEqual(abs(qy - wy) / k, 2, f"question at {qx, qy}, window at {wx, wy}")
        self.assertEqual(session.transient_for(question), window)
        self.assertIn("_NET_WM_STATE_MODAL", session.atom_names(question, "_NET_WM_STATE"))

    def assert_question_placed_by_mutter(self, program, before, after, changed):
        """A Wayland window's question: placed by mutter over the window, centred across with
        twice as much room below as above, the window's modal child as the program told
        mutter."""
        k = self.SCALE
        box, client = self.layout(before)
        q_left, q_right = min(x for x, _ in changed), max(x for x, _ in changed)
        q_bottom = max(y for _, y in changed)
        # Its top: where, going up its left side, the window's inactive title bar shows.
        inactive = pixel(after, box[0] + round(4 * k), box[1] + round(20 * k))
        column, y = q_left + round(4 * k), round(client[1])
        while y > box[1] and pixel(after, column, y) != inactive:
            y -= 1
        q_top = y + 1
        self.assertGreater(q_top, box[1], "the question reaches over the window's top")
        self.assertLessEqual(abs((q_left + q_right + 1) / 2 - (box[0] + box[2] + 1) / 2) / k, 2,
                             ((q_left, q_top, q_right, q_bottom), box))
        above, below = (q_top - box[1]) / k, (box[3] - q_bottom) / k
        self.assertGreater(below, 0, "the question reaches below the window")
        self.assertLessEqual(abs(2 * above - below), 10,
                             f"{above} pixels above the question, {below} below")
        # The window's modal child, as the program told mutter.
        wire = program.stderr_text()
        parent = re.search(r"xdg_toplevel#(\d+)\.set_title\(\"Ruvelka\"\)", wire)
        child = re.search(r"xdg_toplevel#(\d+)\.set_title\(\"Konec\"\)", wire)
        self.assertTrue(parent and child, "no title told for the window or the question")
        self.assertTrue(f"xdg_toplevel#{child[1]}.set_parent(xdg_toplevel#{parent[1]})" in wire,
                        "the question is not the window's child")
        dialog_id = re.search(rf"get_xdg_dialog\(new id xdg_dialog_v1#(\d+), "
                              rf"xdg_toplevel#{child[1]}\)", wire)
        self.assertTrue(dialog_id and f"xdg_dialog_v1#{dialog_id[1]}.set_modal()" in wire,
                        "the question is not modal")


class GnomeRouteTest(unittest.TestCase):
    """Where on mutter the window goes: through Wayland only where that is sharper and its
    title bar as right as mutter's frame, and never with a portal started for it. Each case in
    a session of its own, with GNOME's settings as given."""

    LAYOUT = "org/gnome/desktop/wm/preferences"

    def route(self, scale, portal, settings=None):
        """'wayland' or 'x11': where the program's window went, as seen from the session; and
        whether the desktop portal had its name on the bus once the window was up."""
        with MutterScaledWayland(scale, settings=settings, portal=portal) as session:
            program = session.launch()
            try:
                def up():
                    if session.find_window(TITLE, program.pid) is not None:
                        return "x11"
                    # A Wayland window: on mutter's output, and never on XWayland's server.
                    if colour_box(session.screenshot(), BLUE) is not None:
                        return "wayland"
                    return None

                found = wait_until(up, 30, interval=0.3, what="the window on mutter's output")
                if found == "wayland":
                    time.sleep(0.5)
                    if session.find_window(TITLE, program.pid) is not None:
                        found = "x11"
                owner = subprocess.run(
                    ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                     "--object-path", "/org/freedesktop/DBus",
                     "--method", "org.freedesktop.DBus.NameHasOwner",
                     "org.freedesktop.portal.Desktop"],
                    env=session.env, capture_output=True, text=True, timeout=30).stdout
                return found, "true" in owner
            finally:
                stop_process(program.process)

    def test_route(self):
        sharper = "wayland" if QT_DRAWS_FRACTIONAL else "x11"
        cases = [
            # GNOME's fractional scaling, the portal running: sharp as a Wayland window.
            ("150 %, a portal", 1.5, True, None, sharper),
            # No portal: Qt's GNOME title bar would have the bus start one.
            ("150 %, no portal", 1.5, False, None, "x11"),
            # A button layout with minimise and maximise: Qt's bar would show both on a window
            # of fixed size, where mutter's frame shows neither.
            ("150 %, minimise and maximise in the layout", 1.5, True,
             {self.LAYOUT: {"button-layout": "'appmenu:minimize,maximize,close'"}}, "x11"),
            # 100 %: nothing is resampled, and mutter's own frame stays.
            ("100 %, a portal", 1, True, None, "x11"),
        ]
        for name, scale, portal, settings, expected in cases:
            with self.subTest(name):
                found, portal_on_bus = self.route(scale, portal, settings)
                self.assertEqual(found, expected, name)
                self.assertEqual(portal_on_bus, portal, f"{name}: a portal on the bus")


for _scale in SCALES:
    _name = f"GnomeScale{round(_scale * 100)}Test"
    globals()[_name] = type(_name, (GnomeScaledChecks, unittest.TestCase), {"SCALE": _scale})
del _scale, _name


if __name__ == "__main__":
    unittest.main()
