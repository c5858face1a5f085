# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program under the desktops' own window managers: GNOME's mutter and KDE's KWin,
each on X11 and on Wayland, and metacity. On X11, and on mutter's Wayland through XWayland,
the same checks on each: the window takes the route it should, goes up centred with its
frame and never moves, it is fixed in size with a close box only, the quit question sits in
the middle of the window and is its modal box, the answers and the close box end the program
as they should, and the window's class is the one the desktop entry names. On KWin's Wayland,
whose compositor draws the frames, the window is a Wayland window: the same promises are
checked from KWin's side (kwinwayland.py).

One session per desktop serves all of its checks; a desktop that cannot start fails."""

import configparser
import glob
import os
import re
import time
import unittest

from desktops import DESKTOPS
from kwinwayland import KWinWaylandChecks
from x11harness import CLIENT_SIZE, KONEC, PROGRAM, TITLE, wait_until

QUESTION_TITLE = "Konec"

# The desktops whose window is an X11 one, and what their managers do whatever a window asks:
# KWin offers minimise to every window that has a title bar (its policy), and KWin 6 full
# screen to every normal window whatever its size hints (its policy: KWin 5.27 refuses it to
# a window of a fixed size). On a Wayland desktop the program also talks to the compositor
# (it asks what the compositor offers) but makes no Wayland window there.
DESKTOP_TABLE = {
    "metacity": {"grants_minimise": False, "full_screen_from_kwin": None, "wayland": False},
    "mutter-x11": {"grants_minimise": False, "full_screen_from_kwin": None, "wayland": False},
    "mutter-wayland": {"grants_minimise": False, "full_screen_from_kwin": None, "wayland": True},
    "kwin-x11": {"grants_minimise": True, "full_screen_from_kwin": 6, "wayland": False},
}


def desktop_entry():
    """The desktop entry the build made beside the program."""
    path = os.environ.get("RUVELKA_DESKTOP_ENTRY")
    if not path:
        found = glob.glob(os.path.join(os.path.dirname(os.path.abspath(PROGRAM)), "data", "*.desktop"))
        assert len(found) == 1, f"expected one desktop entry beside the program, found {found}"
        path = found[0]
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str  # keys are case-sensitive
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"]


class DesktopTest(unittest.TestCase):
    DESKTOP = None  # a key of DESKTOP_TABLE

    @classmethod
    def setUpClass(cls):
        cls.expect = DESKTOP_TABLE[cls.DESKTOP]
        unavailable = DESKTOPS[cls.DESKTOP].unavailable()
        if unavailable:
            raise unittest.SkipTest(unavailable)
        cls.session = DESKTOPS[cls.DESKTOP]().__enter__()
        try:
            # The window as it goes up, watched from its mapping: shared by the checks that
            # only look at it.
            cls.shown, cls.first_seen = cls.session.launch_watched(TITLE)
            cls.shown.wait_window(20)
        except BaseException:
            cls.session.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    # -- helpers ------------------------------------------------------------------------------

    def start(self):
        """A program of this test's own; ended with the test if it still runs."""
        program = self.session.launch()
        self.addCleanup(self._end, program)
        program.wait_window(20)
        self.session.park_pointer()
        return program

    @staticmethod
    def _end(program):
        if program.alive():
            program.process.terminate()
            try:
                program.process.wait(5)
            except Exception:
                program.process.kill()
                program.process.wait(5)

    def frame(self, wid):
        return self.session.frame(wid)

    @staticmethod
    def centre(rect):
        x, y, width, height = rect
        return (x + width / 2, y + height / 2)

    def click_konec(self, program):
        # The window on top first: other copies stand in the same place.
        self.session.xdotool("windowactivate", "--sync", program.window)
        program.click(KONEC)

    def ask(self, program):
        """Clicks Konec; the question's window, framed and settled."""
        self.click_konec(program)
        return self.question(program)

    def question(self, program):
        box = wait_until(lambda: self.session.find_window(QUESTION_TITLE, program.pid), 10,
                         what="the quit question")
        wait_until(lambda: self.session.frame_extents(box) is not None, 10,
                   what="the question framed")
        self.session.wait_still(box, 10)
        return box

    def assert_stayed(self, seen, final):
        """The window was seen from its mapping on at its final place only."""
        self.assertTrue(seen, "the window was never seen")
        moves = sorted(set(seen) - {final})
        self.assertEqual(seen[0], final, f"first seen at {seen[0]}, then moved to {final}")
        self.assertEqual(moves, [], f"seen at {moves} before it settled at {final}")

    def answer(self, box, key):
        self.session.xdotool("windowactivate", "--sync", box)
        self.session.xdotool("key", key)

    # -- the route -------------------------------------------------------------------------------

    def test_route_through_x11(self):
        # libwayland's own account of the program's requests: where there is a compositor,
        # its registry is looked at, and no surface is made. libwayland 1.21 names the
        # display's request "wl_display@1.get_registry", 1.23 "wl_display#1.get_registry".
        program = self.session.launch(env={"WAYLAND_DEBUG": "client"})
        self.addCleanup(self._end, program)
        program.wait_window(20)
        requests = program.stderr_text()
        asked = re.search(r"\bwl_display[@#]1\.get_registry\b", requests) is not None
        self.assertEqual(asked, self.expect["wayland"], requests[:2000])
        self.assertNotIn("create_surface", requests)

    # -- the window going up ------------------------------------------------------------------

    def test_goes_up_where_it_stays(self):
        self.assert_stayed(self.first_seen, self.session.geometry(self.shown.window)[:2])

    def test_centred_with_its_frame(self):
        wid = self.shown.window
        self.assertEqual(self.session.geometry(wid)[2:], CLIENT_SIZE)
        self.assertGreater(self.session.frame_extents(wid)[2], 0, "the window got no title bar")
        screen_w, screen_h = self.session.screen_size()
        centre = self.centre(self.frame(wid))
        self.assertLessEqual(abs(centre[0] - screen_w / 2), 0.5, self.frame(wid))
        self.assertLessEqual(abs(centre[1] - screen_h / 2), 0.5, self.frame(wid))

    def grants_full_screen(self):
        """Whether the manager offers full screen to every normal window: KWin from the
        version the table names (its own account: "kwin 6.3.6")."""
        since = self.expect["full_screen_from_kwin"]
        if since is None:
            return False
        said = self.session.run("kwin_x11", "--version").stdout
        return int(re.search(r"(\d+)\.\d+", said).group(1)) >= since

    def test_close_box_only(self):
        allowed = self.session.atom_names(self.shown.window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.assertIn("_NET_WM_ACTION_MOVE", allowed)
        refused = ["MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"]
        if not self.expect["grants_minimise"]:
            refused.append("MINIMIZE")
        if not self.grants_full_screen():
            refused.append("FULLSCREEN")
        for action in refused:
            self.assertNotIn(f"_NET_WM_ACTION_{action}", allowed)

    def test_class_is_the_desktop_entrys(self):
        entry = desktop_entry()
        self.assertIn("StartupWMClass", entry, "the desktop entry names no window class")
        wm_class = self.session.window_object(self.shown.window).get_wm_class()
        self.assertIsNotNone(wm_class)
        self.assertEqual(wm_class[1], entry["StartupWMClass"], wm_class)

    # -- a fixed size ---------------------------------------------------------------------------

    def test_fixed_size(self):
        program = self.start()
        wid = program.window
        hints = self.session.normal_hints(wid)
        self.assertEqual((hints.min_width, hints.min_height), CLIENT_SIZE)
        self.assertEqual((hints.max_width, hints.max_height), CLIENT_SIZE)
        before = self.session.geometry(wid)
        self.session.run("wmctrl", "-i", "-r", hex(wid), "-b", "add,maximized_vert,maximized_horz")
        self.session.run("xdotool", "windowsize", str(wid), "400", "400")
        time.sleep(0.5)
        self.assertEqual(self.session.geometry(wid), before)

    # -- the quit question --------------------------------------------------------------------

    def test_question_centred_on_the_window(self):
        program = self.start()
        _, seen = self.session.watch_going_up(QUESTION_TITLE, lambda: self.click_konec(program),
                                              pid=program.pid)
        box = self.question(program)
        self.assert_stayed(seen, self.session.geometry(box)[:2])
        window_centre = self.centre(self.frame(program.window))
        box_centre = self.centre(self.frame(box))
        self.assertLessEqual(abs(box_centre[0] - window_centre[0]), 2,
                             f"question {self.frame(box)}, window {self.frame(program.window)}")
        self.assertLessEqual(abs(box_centre[1] - window_centre[1]), 2,
                             f"question {self.frame(box)}, window {self.frame(program.window)}")
        self.assertEqual(self.session.transient_for(box), program.window)
        self.assertIn("_NET_WM_STATE_MODAL", self.session.atom_names(box, "_NET_WM_STATE"))
        self.answer(box, "Escape")

    def test_answers(self):
        program = self.start()
        # Escape is No: the question goes, the program stays.
        box = self.ask(program)
        self.answer(box, "Escape")
        wait_until(lambda: self.session.find_window(QUESTION_TITLE, program.pid) is None, 10,
                   what="Escape to close the question")
        self.assertTrue(program.alive())
        self.assertIsNotNone(self.session.find_window(TITLE, program.pid))
        # Return is Yes, the default: the program ends with 0.
        box = self.ask(program)
        self.answer(box, "Return")
        self.assertEqual(program.wait_exit(10), 0)

    def test_close_box_ends_with_0(self):
        program = self.start()
        self.session.run("wmctrl", "-i", "-c", hex(program.window))
        self.assertEqual(program.wait_exit(10), 0)


for _name in DESKTOP_TABLE:
    _class = f"{''.join(part.capitalize() for part in _name.split('-'))}Test"
    globals()[_class] = type(_class, (DesktopTest,), {"DESKTOP": _name})
del DesktopTest  # the table's classes run the checks; the base alone has no desktop


class KwinWaylandTest(KWinWaylandChecks, unittest.TestCase):
    SCALE = 1


if __name__ == "__main__":
    unittest.main()
