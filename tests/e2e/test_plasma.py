# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on KDE Plasma as Plasma's users have it: KWin as the X11 window manager, or
KWin's Wayland session with the program a Wayland window (Plasma 6's default session); KDE's
desktop portal; the user's colour scheme in kdeglobals, switched while the program runs as
Plasma's colour settings switch it (appearance.py); and the Qt platform theme a Plasma session
loads: Plasma's own (plasma-integration, KDEPlasmaPlatformTheme6) where it is installed, as on
Debian 13, else Qt's built-in KDE theme, as on Debian 12, whose plasma-integration is for Qt 5
only.

What the window must look like in a scheme is what the theme draws of it in that scheme without
the program's help: the window of a program started in it. A live switch must end in exactly
that, and show nothing else on the way: every shot taken while it switches is the old scheme's
window or the new one's. The window's ground is the scheme's own window colour (Debian's scheme
files), and the die's frame is sunken in every scheme: its upper and left bands darker than its
lower and right ones.

The quit question says Ano and Ne in Czech and Yes and No in English, Ano first as KDE lays
buttons out and the default, centred over the window (the program's own box, not the one of
Plasma's theme); read and pressed over AT-SPI, whose library keeps to the first session bus it is
used on: each session is a test process of its own (PlasmaX11Test, PlasmaWaylandTest).

Set RUVELKA_LOOK_PICTURES to a folder to keep a PNG of every state."""

import glob
import os
import time
import unittest

import pngimage
from appearance import (BACKGROUND, DEFAULT_SCHEME, PORTAL, rgb_at, scheme_colour,
                        switch_kde_scheme, write_kde_portal_choice, write_kde_scheme)
from desktops import KWinX11
from kwinwayland import BUS_LAUNCHER, KWinWaylandSession, SessionAccessibility, press_button
from x11harness import (CLIENT_SIZE, TITLE, descendants, end_runtime_processes,
                        read_portal_setting, stop_process, wait_until)

PLASMAS_THEME = "KDEPlasmaPlatformTheme6.so"
# KDE's backend of the portal, in the architecture's own libexec.
KDE_PORTAL = (glob.glob("/usr/lib/*/libexec/xdg-desktop-portal-kde")
              + ["/usr/libexec/xdg-desktop-portal-kde"])[0]
PLASMAS_THEME_INSTALLED = bool(glob.glob(f"/usr/lib/*/qt6/plugins/platformthemes/{PLASMAS_THEME}"))
# Debian's three Breeze schemes; Breeze Light is Plasma's default.
LIGHT, DARK, CLASSIC = DEFAULT_SCHEME, "BreezeDark", "BreezeClassic"
# Both ways, and back to Breeze Light, whose name Plasma's settings leave out of kdeglobals.
SWITCHES = (DARK, LIGHT, CLASSIC, DARK, CLASSIC, LIGHT)
# A point of the Start button's face left of its caption.
START_FACE = (16, 24)
# The die's view: 65 x 65 at (72, 56), its frame two bands of one pixel.
DIE_VIEW = (72, 56, 65)
PICTURES = os.environ.get("RUVELKA_LOOK_PICTURES")
# How long a switch is watched once the window shows the new scheme: a second account of the
# scheme coming late would show within it.
AFTER_SWITCH = 1.5


def luminance(rgb):
    return sum(w * c for w, c in zip((0.2126, 0.7152, 0.0722), rgb))


class Look(tuple):
    """What a shot of the window shows of its scheme: (ground, the frame's outer band above and
    below, its inner band above and below, Start's face beside its caption)."""

    @classmethod
    def of(cls, data, width):
        def at(x, y):
            return rgb_at(data, width, x, y)
        x, y, side = DIE_VIEW
        mid = x + side // 2
        return cls((at(*BACKGROUND), at(mid, y), at(mid, y + side - 1),
                    at(mid, y + 1), at(mid, y + side - 2), at(*START_FACE)))

    def __repr__(self):
        return "ground {} frame {} / {}, {} / {} Start {}".format(*self)


class PlasmaSession:
    """What a Plasma session has beside KWin, mixed into a KWin session: the desktop's name,
    KDE's settings in the session's own config folder (Breeze Light, and the portal's choice of
    KDE's backend), set before the session's bus starts, so that what the bus starts has them
    too."""

    def _start_bus(self):
        self.config = os.path.join(self.env["HOME"], ".config")
        os.makedirs(self.config, 0o700, exist_ok=True)
        write_kde_scheme(self.config, LIGHT)
        write_kde_portal_choice(self.config)
        # Plasma's theme is loaded by the desktop's name alone.
        self.env.update(XDG_CONFIG_HOME=self.config, XDG_CURRENT_DESKTOP="KDE",
                        KDE_SESSION_VERSION="6" if PLASMAS_THEME_INSTALLED else "5")
        super()._start_bus()


class PlasmaX11(PlasmaSession, KWinX11):
    pass


class PlasmaWayland(PlasmaSession, KWinWaylandSession):
    pass


class PlasmaSessionChecks(SessionAccessibility):
    """A Plasma session for checks, made by a class mixing them in (SESSION), and the program
    started in it under the theme the session gives it."""

    SESSION = None
    ACCESSIBILITY_BUS = False  # whether the session lacks one, to be started here

    @classmethod
    def setUpClass(cls):
        cls.session = cls.SESSION().__enter__()
        try:
            env = cls.session.env
            cls.config = cls.session.config
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            if "LOCPATH" in os.environ:
                env["LOCPATH"] = os.environ["LOCPATH"]
            if cls.ACCESSIBILITY_BUS:
                cls.session.start_service(BUS_LAUNCHER, "--launch-immediately")
            # KDE's portal, with the session's display, as D-Bus would start it now: its KDE
            # backend first, which the portal finds on the bus. KWin's Wayland session has the
            # bus start the portal before there is a display, and the portal then took the
            # backends it could have: those are ended first, by PID.
            cls.session.run("dbus-update-activation-environment", *(
                f"{name}={env[name]}" for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")
                if name in env))
            end_runtime_processes(cls.session.runtime,
                                  which=lambda name: name.startswith("xdg-desktop-portal"))
            cls.session.start_service(KDE_PORTAL)
            cls.session.start_service(PORTAL)
            # Up once it answers from kdeglobals: Breeze Light is light (2), where GNOME's
            # backend would tell no preference. Plasma 6.7's portal tells no colour groups of
            # kdeglobals any more, and the program reads none from it.
            wait_until(lambda: "uint32 2" in (read_portal_setting(
                env, "org.freedesktop.appearance", "color-scheme", timeout=10) or ""),
                30, interval=0.2, what="KDE's portal to tell Breeze Light's light style")
            cls.listen_on(env)
        except BaseException:
            cls.tearDownClass()
            raise

    def setUp(self):
        write_kde_scheme(self.config, LIGHT)

    # -- the session's own ways ----------------------------------------------------------------

    def client_reader(self, program):
        """A function that reads the program's client area: (RGB bytes, width)."""
        raise NotImplementedError

    def start(self, env=None):
        program = self.session.launch(env=env)
        self.addCleanup(stop_process, program.process)
        read = self.client_reader(program)
        self.assert_theme(program)
        return program, read

    def assert_theme(self, program):
        """The program runs under the theme a Plasma session gives it."""
        with open(f"/proc/{program.pid}/maps") as f:
            loaded = PLASMAS_THEME in f.read()
        self.assertEqual(loaded, PLASMAS_THEME_INSTALLED,
                         "Plasma's theme is installed but not loaded" if PLASMAS_THEME_INSTALLED
                         else "Plasma's theme loaded where it is not installed")

    def switch(self, scheme):
        switch_kde_scheme(self.session.env, self.config, scheme)

    def look(self, read):
        return Look.of(*read())

    def picture(self, read, name):
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            pngimage.write_rgb(os.path.join(PICTURES, f"{self.ROUTE}-{name}.png"), *read())

    def wait_look(self, read, ground, what):
        return wait_until(lambda: (look := self.look(read))[0] == ground and look, 20,
                          what=what)

    def buttons(self, within):
        """The push buttons below an AT-SPI object, by name."""
        return {item.name: item for item in descendants(within)
                if item.getRole() == self.atspi.ROLE_PUSH_BUTTON}

    def questions(self, program):
        """The program's boxes titled as the question, on the AT-SPI bus."""
        app = self.application(program)
        return [child for child in (app.getChildAtIndex(i) for i in range(app.childCount))
                if child is not None and child.name == "Konec"
                and child.getRole() in (self.atspi.ROLE_ALERT, self.atspi.ROLE_DIALOG)]

    def question(self, program):
        return wait_until(lambda: next(iter(self.questions(program)), None), 10, interval=0.1,
                          what="the question on the AT-SPI bus")


class PlasmaChecks(PlasmaSessionChecks):
    """The checks of the colour schemes and the question's language."""

    # -- what each scheme looks like -----------------------------------------------------------

    def reference_looks(self):
        """Each scheme as the theme draws the window when the program starts in it."""
        looks = {}
        for scheme in (LIGHT, DARK, CLASSIC):
            write_kde_scheme(self.config, scheme)
            program, read = self.start()
            ground = scheme_colour(scheme, "Colors:Window", "BackgroundNormal")
            self.wait_look(read, ground, f"the window in {scheme} at start")
            time.sleep(0.5)  # anything the program or the theme did later would show by now
            looks[scheme] = self.look(read)
            self.picture(read, f"{scheme}-at-start")
            stop_process(program.process)
        return looks

    def assert_sunken(self, look, scheme):
        _, outer_top, outer_bottom, inner_top, inner_bottom, _ = look
        self.assertLess(luminance(outer_top), luminance(outer_bottom),
                        f"{scheme}: the die's frame is not sunken: {look!r}")
        self.assertLess(luminance(inner_top), luminance(inner_bottom),
                        f"{scheme}: the die's frame is not sunken: {look!r}")

    def test_starts_and_switches_in_the_schemes_colours(self):
        looks = self.reference_looks()
        for scheme, look in looks.items():
            with self.subTest(f"{scheme} at start"):
                self.assertEqual(look[0], scheme_colour(scheme, "Colors:Window", "BackgroundNormal"))
                self.assert_sunken(look, scheme)
        self.assertEqual(len(set(looks.values())), 3, looks)

        write_kde_scheme(self.config, LIGHT)
        program, read = self.start()
        before = self.wait_look(read, looks[LIGHT][0], "Breeze Light at start")
        for scheme in SWITCHES:
            with self.subTest(f"to {scheme}"):
                shots = []
                self.switch(scheme)
                switched = time.monotonic()
                deadline, settled = switched + 10, None
                while time.monotonic() < deadline:
                    shots.append((time.monotonic() - switched, self.look(read)))
                    if settled is None and shots[-1][1][0] == looks[scheme][0]:
                        settled = time.monotonic()
                    if settled is not None and time.monotonic() - settled > AFTER_SWITCH:
                        break
                    time.sleep(0.01)
                self.picture(read, f"after-switch-to-{scheme}")
                self.assertIsNotNone(settled, f"the window never took {scheme}: {shots[-1][1]!r}")
                strays = [(f"{at:.3f} s", look) for at, look in shots
                          if look not in (before, looks[scheme])]
                if strays:
                    self.fail(f"{len(strays)} of {len(shots)} shots are neither {before!r} nor "
                              f"{looks[scheme]!r}; the first: {strays[:2]}")
                self.assertEqual(shots[-1][1], looks[scheme])
                before = looks[scheme]
        self.assertTrue(program.alive())

    def assert_question_centred(self, program):
        """The question's frame in the middle of the window's, within 2 pixels, once it holds
        still: the program's own box, which places itself so; a theme's own box goes where the
        window manager puts it."""
        wait_until(lambda: self.question_frames(program), 10, what="the question's frame")
        time.sleep(0.3)
        window, box = self.question_frames(program)
        for axis in (0, 1):
            self.assertLessEqual(
                abs(box[axis] + box[axis + 2] / 2 - window[axis] - window[axis + 2] / 2), 2,
                f"the question {box} is not centred over the window {window}")

    def test_question_in_the_users_language(self):
        for lang, yes, no in (("cs_CZ.UTF-8", "Ano", "Ne"), ("en_GB.UTF-8", "Yes", "No")):
            with self.subTest(lang):
                program, _ = self.start(env={"LANG": lang, "LANGUAGE": lang})
                window = self.application(program)
                press_button(self.buttons(window)["Konec"])
                box = self.question(program)
                buttons = wait_until(lambda: len(found := self.buttons(box)) >= 2 and found, 10,
                                     what="the question's buttons")
                self.assertEqual(set(buttons), {yes, no})
                self.assertTrue(buttons[yes].getState().contains(self.atspi.STATE_IS_DEFAULT),
                                f"{yes} is not the question's default button")
                self.assert_question_centred(program)
                # One box: a platform theme that shows a message box of its own (Plasma 6.7's
                # does) keeps the program's hidden beside it.
                self.assertEqual(len(self.questions(program)), 1,
                                 "a box of the theme's own stands in for the program's")
                # KDE's order: Yes first.
                x_yes = buttons[yes].queryComponent().getExtents(self.atspi.DESKTOP_COORDS).x
                x_no = buttons[no].queryComponent().getExtents(self.atspi.DESKTOP_COORDS).x
                self.assertLess(x_yes, x_no, f"{no} stands before {yes}")
                press_button(buttons[no])
                wait_until(lambda: all(c is None or c.name != "Konec" for c in (
                    self.application(program).getChildAtIndex(i)
                    for i in range(self.application(program).childCount))), 10,
                    what=f"{no} to close the question")
                self.assertTrue(program.alive(), f"{no} ended the program")
                press_button(self.buttons(window)["Konec"])
                press_button(self.buttons(self.question(program))[yes])
                self.assertEqual(program.wait_exit(10), 0, program.stderr_text()[-3000:])


class PlasmaX11Test(PlasmaChecks, unittest.TestCase):
    """Plasma on X11: KWin as the window manager."""
    SESSION = PlasmaX11
    ROUTE = "x11"
    ACCESSIBILITY_BUS = True

    def client_reader(self, program):
        wid = program.wait_window(20)
        self.session.park_pointer()
        return lambda: (self.session.pixels(wid, 0, 0, *CLIENT_SIZE), CLIENT_SIZE[0])

    def question_frames(self, program):
        """The frames (x, y, width, height) of the window and of the question, once KWin has
        framed the question; None before."""
        question = self.session.find_window("Konec", program.pid)
        if question is None or self.session.frame_extents(question) is None:
            return None
        self.session.wait_still(question)
        return self.session.frame(program.window), self.session.frame(question)


class PlasmaWaylandTest(PlasmaChecks, unittest.TestCase):
    """Plasma 6's default session: the program a Wayland window on KWin's Wayland session, read
    from KWin's own output."""
    SESSION = PlasmaWayland
    ROUTE = "wayland"

    def client_reader(self, program):
        window = self.session.wait_kwin_window(TITLE, program.pid)
        self.assertFalse(window["x11"], "the window went through XWayland")
        x, y, width, height = (round(v) for v in window["client"])
        self.assertEqual((width, height), CLIENT_SIZE)
        return lambda: (self.session.output_pixels(x, y, width, height), width)

    def question_frames(self, program):
        """The frames of the window and of the question as KWin has them; None before the
        question is up."""
        question = self.session.kwin_window("Konec", program.pid)
        window = self.session.kwin_window(TITLE, program.pid)
        return question and window and (window["frame"], question["frame"])


if __name__ == "__main__":
    unittest.main()
