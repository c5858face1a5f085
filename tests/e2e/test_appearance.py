# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""Light, dark and high contrast as the desktop asks, at start and live, end to end: the real
program under metacity with the real desktop portal on a session bus of the test's own, GNOME's
settings changed with gsettings and KDE's colour scheme changed as Plasma changes it (see
appearance.py), read back by the window's pixels.

The expected colours are the world's: Fusion's light window (239, 239, 239) as Qt draws it
without the program's help (under Qt's GTK 3 theme, from Qt 6.5 on, GTK 3's Adwaita window as
Qt takes it), libadwaita's dark window (36, 36, 36), black and white for high
contrast, and KDE's own colours from Debian's scheme files. The thresholds are WCAG 2.1's:
7 : 1 for text (1.4.6), 3 : 1 for a control's outline against what is next to it (1.4.11).

Set RUVELKA_LOOK_PICTURES to a folder to keep a PNG of every state."""

import glob
import os
import re
import time
import unittest

from appearance import BACKGROUND, START_BUTTON, PortalSession, rgb_at, scheme_colour
from wcag import contrast
from x11harness import DIE_PICTURE, FACE_SIZE, KONEC, FaceWatcher, wait_until

LIGHT = (239, 239, 239)
# Qt's GTK 3 theme (Debian's qt6-gtk-platformtheme, which libqt6gui6 recommends): from Qt 6.5 on
# it colours the window as GTK 3's Adwaita does, its theme_bg_color (246, 245, 244) two in a
# hundred lighter; Qt 6.4's leaves Fusion's colours as they are.
GTK3_THEME = glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so")
GTK3_LIGHT = (250, 249, 248)
DARK = (36, 36, 36)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
# How long the program's start waits for the portal's answers at most (docs/settings.md).
STARTUP_WAIT = 0.25
TEXT_CONTRAST = 7.0
OUTLINE_CONTRAST = 3.0
PICTURES = os.environ.get("RUVELKA_LOOK_PICTURES")


def qt_version():
    """The version of the Qt the machine has, from its library's file name."""
    for library in glob.glob("/usr/lib/*/libQt6Gui.so.6"):
        found = re.search(r"\.so\.(\d+)\.(\d+)\.(\d+)$", os.path.realpath(library))
        if found:
            return tuple(int(part) for part in found.groups())
    return None


class AppearanceTest(unittest.TestCase):
    DESKTOP = None
    LATE = None  # seconds the portal holds its first answer back: the late stand-in
    # Which of Qt's platform themes the program is to run under, checked in its log: "gtk3"
    # as on a GNOME desktop with qt6-gtk-platformtheme installed, "gnome" as without it; None
    # leaves the choice to the program.
    QT_THEME = None
    ENV = {}

    @property
    def light(self):
        """The toolkit's own light window under the test's platform theme."""
        if self.QT_THEME == "gtk3" and (qt_version() or (0,)) >= (6, 5):
            return GTK3_LIGHT
        return LIGHT

    def session_env(self):
        env = dict(self.ENV)
        if self.QT_THEME == "gtk3" and not GTK3_THEME:
            self.skipTest("Qt's GTK 3 theme is not installed (qt6-gtk-platformtheme)")
        if self.QT_THEME == "gnome" and GTK3_THEME:
            # Where the GTK 3 theme is installed, Qt takes it on a desktop it counts as GTK's
            # whatever else it is asked for: only without the desktop's name does it take its
            # own GNOME theme, as it does on a desktop without the GTK 3 theme.
            env.update(QT_QPA_PLATFORMTHEME="gnome", XDG_CURRENT_DESKTOP=None)
        if self.QT_THEME:
            env["QT_LOGGING_RULES"] = "qt.qpa.theme=true"
        return env

    def assert_theme(self, program):
        if self.QT_THEME:
            self.assertIn(f'Successfully created platform theme "{self.QT_THEME}"',
                          program.stderr_text(), "the program runs under another platform theme")

    @classmethod
    def setUpClass(cls):
        cls.watcher = FaceWatcher()

    def setUp(self):
        self.session = PortalSession(self.DESKTOP, late=self.LATE,
                                     env=self.session_env()).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)

    def start(self):
        program = self.session.start()
        self.session.park_pointer()
        self.assert_theme(program)
        return program

    def background(self, program):
        return tuple(self.session.pixels(program.window, *BACKGROUND, 1, 1))

    def wait_background(self, program, colour, what):
        try:
            wait_until(lambda: self.background(program) == colour, 10, what=what)
        except AssertionError:
            self.fail(f"{what}: the window is {self.background(program)}, not {colour}")

    def picture(self, wid, name):
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            theme = f"{self.QT_THEME}-" if self.QT_THEME == "gtk3" else ""
            self.session.save_png(wid, os.path.join(PICTURES, f"{theme}{name}.png"))

    def assert_window(self, program, ground, name, ink=None):
        """The window in one style: its ground, the die exact inside a frame that shows, the
        captions readable; ink, where given, the one colour of every outline and frame."""
        data, width, _ = self.session.client(program.window)
        self.assertEqual(rgb_at(data, width, *BACKGROUND), ground, name)
        self.assertEqual(self.watcher.face(program), 1, f"{name}: the die is not face 1, exactly")
        # The die's frame, two pixels round the picture, on every side.
        x0, y0 = DIE_PICTURE[0] - 2, DIE_PICTURE[1] - 2
        side = FACE_SIZE + 4
        frame = {rgb_at(data, width, x, y) for x in range(x0, x0 + side) for y in range(y0, y0 + side)
                 if not (x0 + 2 <= x < x0 + side - 2 and y0 + 2 <= y < y0 + side - 2)}
        self.assertTrue(any(c != ground for c in frame), f"{name}: the die's frame does not show")
        if ink is not None:
            self.assertEqual(frame, {ink}, f"{name}: the die's frame is not a solid line")
        x, y, w, h = START_BUTTON
        outline = rgb_at(data, width, x, y + h // 2)
        face = rgb_at(data, width, x + 4, y + 4)
        caption = max((rgb_at(data, width, cx, cy) for cx in range(x + 3, x + w - 3)
                       for cy in range(y + 3, y + h - 3)), key=lambda c: contrast(c, face))
        self.assertGreaterEqual(contrast(caption, face), TEXT_CONTRAST, f"{name}: Start's caption")
        if ink is not None:
            self.assertGreaterEqual(contrast(outline, ground), OUTLINE_CONTRAST,
                                    f"{name}: Start's outline {outline} on {ground}")
        self.picture(program.window, name)

    def close(self, program):
        """Closes the window as its close box does: the program ends cleanly (in a sanitizer
        build, with nothing found)."""
        self.session.send_delete(program.window)
        self.assertEqual(program.wait_exit(20), 0, program.stderr_text()[-3000:])

    def open_question(self, program):
        """Konec, and the question up and drawn: its window, and its pixels (data, width,
        height)."""
        program.click(KONEC)
        box = wait_until(lambda: self.session.find_window("Konec", program.pid), 5,
                         what="the question")
        wait_until(lambda: self.session.frame_extents(box) is not None, 5,
                   what="the question framed")
        time.sleep(0.3)  # its first paint
        return box, self.session.client(box)

    def assert_question(self, program, ground, name):
        """The quit question in the window's style: its ground, its text readable; Escape
        closes it."""
        box, (data, width, height) = self.open_question(program)
        self.assertEqual(rgb_at(data, width, 3, 3), ground, f"{name}: the question's ground")
        text = max((rgb_at(data, width, x, y) for x in range(width) for y in range(height // 2)),
                   key=lambda c: contrast(c, ground))
        self.assertGreaterEqual(contrast(text, ground), TEXT_CONTRAST, f"{name}: the question's text")
        self.picture(box, f"{name}-question")
        self.session.xdotool("windowactivate", "--sync", box)
        self.session.xdotool("key", "Escape")
        wait_until(lambda: self.session.find_window("Konec", program.pid) is None, 5,
                   what="Escape to close the question")


class GnomeTest(AppearanceTest):
    DESKTOP = "gnome"
    QT_THEME = "gnome"

    def test_follows_the_style_while_running(self):
        program = self.start()
        self.wait_background(program, self.light, "light at start")
        self.assert_window(program, self.light, "gnome-light")
        # (name, color-scheme, high contrast, the window's ground, the ink of its lines)
        for name, scheme, high, ground, ink in (
                ("gnome-dark", "prefer-dark", False, DARK, None),
                ("gnome-light-again", "prefer-light", False, self.light, None),
                ("gnome-high-contrast", "default", True, WHITE, BLACK),
                ("gnome-high-contrast-dark", "prefer-dark", True, BLACK, WHITE),
                ("gnome-dark-again", "prefer-dark", False, DARK, None),
                ("gnome-default", "default", False, self.light, None)):
            with self.subTest(name):
                self.session.gnome(scheme, high)
                self.wait_background(program, ground, name)
                self.assert_window(program, ground, name, ink)
        self.close(program)

    def test_question_in_every_style(self):
        program = self.start()
        for name, scheme, high, ground in (
                ("light", "default", False, self.light), ("dark", "prefer-dark", False, DARK),
                ("high-contrast", "default", True, WHITE),
                ("high-contrast-dark", "prefer-dark", True, BLACK)):
            with self.subTest(name):
                self.session.gnome(scheme, high)
                self.wait_background(program, ground, name)
                self.assert_question(program, ground, f"gnome-{name}")

    def test_starts_in_the_style_without_a_flash(self):
        for name, scheme, high, ground in (("dark", "prefer-dark", False, DARK),
                                           ("high-contrast", "default", True, WHITE)):
            with self.subTest(name):
                self.session.gnome(scheme, high)
                reads = self.session.watch_reads()
                program = self.session.launch()
                wid = wait_until(lambda: self.session.find_window("Ruvelka", program.pid), 10,
                                 what="the window")
                program.window = wid
                seen = set()
                deadline = time.monotonic() + 1.0
                while time.monotonic() < deadline:
                    try:
                        seen.add(self.background(program))
                    except Exception:
                        pass  # not yet viewable
                    time.sleep(0.005)
                # The program's questions at start, and how long the portal took over them: on
                # a busy machine it may take longer than the quarter of a second the start
                # waits, and the toolkit's light window is then the promised first frame.
                delays = self.session.read_delays(reads)
                self.assertTrue(delays, "the program asked the portal nothing")
                if self.light in seen:
                    slowest = max(d if d is not None else float("inf") for d in delays)
                    self.assertGreater(slowest, STARTUP_WAIT,
                                       f"{name}: the window showed light first, though the portal "
                                       f"answered within {slowest:.3f} s")
                self.assertEqual(self.background(program), ground)
                self.assert_theme(program)
                program.process.terminate()
                program.wait_exit()


class KdeTest(AppearanceTest):
    DESKTOP = "kde"

    def test_follows_the_scheme_both_ways(self):
        light = scheme_colour("BreezeLight", "Colors:Window", "BackgroundNormal")
        dark = scheme_colour("BreezeDark", "Colors:Window", "BackgroundNormal")
        program = self.start()
        self.wait_background(program, light, "Breeze Light at start")
        self.assert_window(program, light, "kde-light")
        for name, scheme, ground in (("kde-dark", "BreezeDark", dark),
                                     ("kde-light-again", "BreezeLight", light),
                                     ("kde-dark-again", "BreezeDark", dark)):
            with self.subTest(name):
                self.session.kde(scheme)
                self.wait_background(program, ground, name)
                self.assert_window(program, ground, name)
                self.assert_question(program, ground, name)
        self.close(program)

    def test_starts_dark(self):
        self.session.write_kde_scheme("BreezeDark")
        program = self.start()
        dark = scheme_colour("BreezeDark", "Colors:Window", "BackgroundNormal")
        self.wait_background(program, dark, "Breeze Dark at start")
        self.assert_window(program, dark, "kde-dark-at-start")


class LatePortalTest(AppearanceTest):
    """A portal that is running but busy: it answers its first question only after LATE
    seconds, and dark (appearance.py's stand-in). The window is drawn without waiting for it,
    in the toolkit's light colours, and turns dark when the answer comes."""
    DESKTOP = "gnome"
    QT_THEME = "gnome"
    LATE = 5.0
    # From the program's first question to its first frame: the quarter of a second it waits
    # at most, and the making of its window on a busy machine. Well under LATE, and under the
    # 3 s of a start that waits too long.
    FIRST_FRAME_WITHIN = 2.0

    def first_frame(self, program):
        try:
            colour = self.background(program)
        except Exception:
            return None  # not yet viewable
        return colour if colour in (self.light, DARK) else None

    def test_draws_at_once_and_takes_the_late_answer(self):
        program = self.session.launch()
        program.window = wait_until(lambda: self.session.find_window("Ruvelka", program.pid), 10,
                                    what="the window")
        first = wait_until(lambda: self.first_frame(program), 10, interval=0.005,
                           what="the window's first frame")
        drawn_at = time.monotonic()
        asked_at = self.session.late_portal_asked()
        self.assertIsNotNone(asked_at, "the program asked the portal nothing")
        self.assertLess(drawn_at - asked_at, self.FIRST_FRAME_WITHIN,
                        f"the first frame came {drawn_at - asked_at:.2f} s after the first "
                        f"question: the start waited for the portal")
        self.assertEqual(first, self.light, "the first frame is not the toolkit's light window")
        self.wait_background(program, DARK, "dark once the late answer came")
        self.assertGreaterEqual(time.monotonic() - asked_at, self.LATE)
        self.assert_window(program, DARK, "late-dark")
        self.assert_theme(program)
        self.close(program)


class NoPortalTest(AppearanceTest):
    DESKTOP = None

    def test_starts_light_and_starts_no_portal(self):
        program = self.start()
        self.wait_background(program, LIGHT, "light without a portal")
        self.assert_window(program, LIGHT, "no-portal")
        self.close(program)
        self.assertEqual(self.session.portal_running(), [], "the program had the bus start a portal")



# The same under Qt's GTK 3 theme, as on a GNOME desktop where qt6-gtk-platformtheme is installed.
class GnomeGtkThemeTest(GnomeTest):
    QT_THEME = "gtk3"


class LatePortalGtkThemeTest(LatePortalTest):
    QT_THEME = "gtk3"


class NoPortalGnomeTest(NoPortalTest):
    """No portal on a GNOME desktop, under whichever platform theme Qt has there (Qt 6.8's GTK 3
    theme asks the portal as it is made, Qt 6.11's GNOME theme too)."""
    ENV = {"XDG_CURRENT_DESKTOP": "GNOME"}

    def test_question_in_gnomes_order(self):
        """The question's buttons in GNOME's order, No then Yes: the rightmost one, Yes, ends the
        program."""
        program = self.start()
        box, (data, width, height) = self.open_question(program)
        ground = rgb_at(data, width, 3, 3)
        # The buttons stand lowest in the box: the lowest row that is not all ground is their
        # lower edge, and its rightmost pixel that is not ground the right button's corner.
        edge = next((y for y in range(height - 1, height // 2, -1)
                     if any(rgb_at(data, width, x, y) != ground for x in range(width))), None)
        self.assertIsNotNone(edge, "the question shows no buttons")
        right = max(x for x in range(width) if rgb_at(data, width, x, edge) != ground)
        self.session.click(box, (right - 12, edge - 8))
        self.assertEqual(program.wait_exit(10), 0, "the rightmost button is not Yes")


if __name__ == "__main__":
    unittest.main()
