# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program with the desktop's text made larger, as low-vision users make it, on the
desktops and routes they run it on, read from the pixels the user sees:

- GNOME's text size (org.gnome.desktop.interface text-scaling-factor) on mutter's Wayland
  session: through XWayland at 100 %, where GNOME's settings daemon gives X11 programs 96 dpi
  times the text size (Xft.dpi and XSETTINGS' Xft/DPI, emulated here as the daemon sets them,
  xsettings.py), and as a Wayland window at 150 % with fractional scaling (Qt 6.8), where only
  the portal tells it; read from mutter's own output, there with the quit question's words,
  which must grow as the window's captions do;
- GNOME's font ('Cantarell 22') under Qt's GTK 3 theme, which gives GTK's font;
- Plasma's font size (kdeglobals [General] font, 10 pt by default) under the Qt theme a Plasma
  session loads, on X11 under KWin and as a Wayland window under KWin's Wayland session.

What each case must show comes from the layout and the world: the window is the layout's
213 x 174 pixels times the text's size against the desktop's default (GNOME's 1.0 and 11 pt,
Plasma's 10 pt), times the screen's scale, in device pixels; every caption's ink (every pixel
the text covers, its anti-aliased edges too) lies inside its button, three layout pixels clear
of each edge at every size; the caption is as many times taller than at the default size as the
text is larger; the die is its face's pixels made blocks of whole device pixels, in the face's
colours only; the window is in the middle of the screen. The text grows once: where the X
server's resolution already grows the window (GNOME through XWayland), the portal's text size
must not grow it again.

One change while the program runs on each desktop, followed within a second: GNOME's text size
(the settings daemon's resolution through XWayland, and the portal's SettingChanged for the
Wayland window), Plasma's font (kdeglobals written, KConfig's ConfigChanged, then KDE's
notifyChange for fonts, as Plasma's font settings send them).

Set RUVELKA_TEXT_PICTURES to a folder to keep a PNG of every case."""

import os
import re
import subprocess
import time
import unittest
from collections import Counter

import pngimage
from appearance import tell_kde_change, write_kde_scheme
from kwinwayland import BUS_LAUNCHER, SessionAccessibility, press_button
from mutterwayland import (BLUE, FaceReader, MutterScaledWayland, colour_box, pixel, region,
                           window_box)
from test_gnomescaled import QT_DRAWS_FRACTIONAL
from test_plasma import LIGHT, PlasmaSessionChecks, PlasmaWayland, PlasmaX11
from x11harness import TITLE, descendants, read_portal_setting, stop_process, wait_until

PICTURES = os.environ.get("RUVELKA_TEXT_PICTURES")
TWIPS_PER_PIXEL = 15
CLIENT_TWIPS = (3195, 2610)
BUTTON_TWIPS = {"Start": (120, 120, 1335, 495), "Stop": (1560, 120, 1335, 495),
                "Konec": (840, 2040, 1335, 495)}
DIE_TWIPS = (1080, 840, 975, 975)
# Every caption this far inside its button, in layout pixels, at every size.
CAPTION_MARGIN = 3
# A caption's ink: every pixel that the text covers by at least this share, judged by how far
# its luma lies from the button's face towards the caption's darkest pixel. Anti-aliased and
# hinted edges count too, so a font's hinting, or another family at the same size, moves the
# box's edges by a pixel at most, where a box of the darkest pixels only lost the stems that
# hinting draws grey (Noto Sans at 10 pt: 9 pixels of Stop's 12).
INK_SHARE = 0.2
# How closely a caption's height follows the text's size.
HEIGHT_TOLERANCE = 0.15
FOLLOW_TIME = 1.0
GNOME_DEFAULT_FONT = "Cantarell 11"
KDE_FAMILY = "Noto Sans"
KDE_FONT = KDE_FAMILY + ",{},-1,5,50,0,0,0,0,0"


def layout_pixels(twips, factor):
    return twips * factor / TWIPS_PER_PIXEL


def luma(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


class Image:
    """The window's client area in device pixels."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i:i + 3]

    def shot(self):
        return self.width, self.height, self.data

    def save(self, name):
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            pngimage.write_rgb(os.path.join(PICTURES, f"{name}.png"), self.data, self.width)

    def ink(self, box):
        """The box (left, top, right, bottom, included) of the caption's ink inside `box`: the
        pixels that stand out from the button's face (the box's commonest luma) by at least
        INK_SHARE of the caption's strongest contrast with it."""
        x0, y0, x1, y1 = box
        lumas = {(x, y): luma(self.at(x, y))
                 for y in range(max(y0, 0), min(y1, self.height - 1) + 1)
                 for x in range(max(x0, 0), min(x1, self.width - 1) + 1)}
        if not lumas:
            return None
        face = Counter(round(value) for value in lumas.values()).most_common(1)[0][0]
        contrast = max(abs(value - face) for value in lumas.values())
        if not contrast:
            return None
        inked = [xy for xy, value in lumas.items() if abs(value - face) >= INK_SHARE * contrast]
        xs, ys = [x for x, _ in inked], [y for _, y in inked]
        return min(xs), min(ys), max(xs), max(ys)


class TextSizeChecks:
    """What every case checks, on an Image of the client area."""

    def assert_window(self, image, factor, scale, what):
        """The window at text `factor` times the default on a screen of `scale`: its size, the
        captions, the die. The captions' heights, by button."""
        k = factor * scale
        want = [round(layout_pixels(side, factor)) * scale for side in CLIENT_TWIPS]
        self.assertLessEqual(max(abs(got - w) for got, w in zip((image.width, image.height),
                                                                want)), 1.5,
                             f"{what}: the window is {image.width} x {image.height} device "
                             f"pixels, not {want[0]:g} x {want[1]:g}")
        heights = {}
        margin = CAPTION_MARGIN * k
        for caption, (x, y, w, h) in BUTTON_TWIPS.items():
            left, top = layout_pixels(x, k), layout_pixels(y, k)
            right, bottom = layout_pixels(x + w, k) - 1, layout_pixels(y + h, k) - 1
            # The button's own frame, two layout pixels, is no caption.
            inside = tuple(round(v) for v in (left + 2 * k, top + 2 * k, right - 2 * k,
                                               bottom - 2 * k))
            ink = image.ink(inside)
            self.assertIsNotNone(ink, f"{what}: no caption on {caption}")
            gaps = (ink[0] - left, ink[1] - top, right - ink[2], bottom - ink[3])
            self.assertGreaterEqual(
                min(gaps), margin - 1,
                f"{what}: {caption}'s caption {ink} is {min(gaps):.0f} device pixels from its "
                f"button's edge ({left:.0f}, {top:.0f}, {right:.0f}, {bottom:.0f}; left, top, "
                f"right, bottom: {gaps}), less than {margin:.0f}")
            heights[caption] = ink[3] - ink[1] + 1
        face, wrong = FaceReader(k).read(image.shot())
        self.assertEqual(face, 1, f"{what}: the die: {wrong}")
        return heights

    def assert_question_placed(self, window, question, screen):
        """The question's frame (x, y, width, height) all on the screen and centred over the
        window's, within 2 pixels."""
        self.assertTrue(0 <= question[0] and question[0] + question[2] <= screen[0]
                        and 0 <= question[1] and question[1] + question[3] <= screen[1],
                        f"the question {question} is not all on the screen {screen}")
        for axis in (0, 1):
            self.assertLessEqual(
                abs(question[axis] + question[axis + 2] / 2 - window[axis] - window[axis + 2] / 2),
                2, f"the question {question} is not centred over the window {window}")

    def assert_grown(self, heights, default, ratio, what):
        """Each caption `ratio` times as tall as at the default size."""
        for caption, height in heights.items():
            got = height / default[caption]
            self.assertLessEqual(abs(got - ratio), HEIGHT_TOLERANCE * ratio,
                                 f"{what}: {caption}'s caption is {height} device pixels tall, "
                                 f"{got:.2f} times the default size's {default[caption]}, not "
                                 f"{ratio:g}")


# -- GNOME ---------------------------------------------------------------------------------------

def told_number(printed):
    """The number in what gdbus prints of a portal's answer, "(<<2.0>>,)"."""
    found = printed and re.search(r"-?[0-9.]+", printed)
    return float(found[0]) if found else None


def gsettings(session, key, value):
    session.run("gsettings", "set", "org.gnome.desktop.interface", key, value)


class GnomeChecks(TextSizeChecks, SessionAccessibility):
    """mutter's Wayland session at SCALE with GNOME's portal and the settings daemon's account
    of the text size for XWayland; the window read from mutter's output, its buttons pressed
    over AT-SPI (one session to a process)."""

    SCALE = None
    ROUTE = None  # "x11" or "wayland"

    @classmethod
    def setUpClass(cls):
        cls.session = MutterScaledWayland(cls.SCALE, portal=True).__enter__()
        try:
            cls.daemon = cls.session.xsettings
            cls.daemon.set(1.0, GNOME_DEFAULT_FONT)
            cls.session.start_service(BUS_LAUNCHER, "--launch-immediately")
            cls.listen_on(cls.session.env)
        except BaseException:
            cls.tearDownClass()
            raise
        cls.default = None

    def set_text(self, size, font=GNOME_DEFAULT_FONT):
        """GNOME's text size and font, as its settings and its settings daemon give them: the
        X11 programs' resolution is 96 dpi times the text size times the scale mutter has X11
        programs draw at (the session's daemon knows it: 1 at 100 %)."""
        gsettings(self.session, "text-scaling-factor", repr(float(size)))
        gsettings(self.session, "font-name", repr(font))
        self.daemon.set(size, font)
        wait_until(lambda: told_number(read_portal_setting(
            self.session.env, "org.gnome.desktop.interface", "text-scaling-factor", timeout=5))
            == size, 10, interval=0.1, what=f"the portal to tell text size {size}")

    def launch(self, env=None):
        program = self.session.launch(env=dict(env or {}, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        self.addCleanup(wait_until, lambda: colour_box(self.session.screenshot(), BLUE) is None,
                        10, interval=0.2, what="the window to leave the output")
        self.addCleanup(stop_process, program.process)
        return program

    def read(self, factor):
        """The client area on mutter's output once it holds still, found from the die's blue
        box: (Image, the window's box on the output)."""
        shot = self.session.still_screenshot()
        blue = colour_box(shot, BLUE)
        left, top, width, height = self.client_area(blue, factor)
        box = window_box(shot, (blue[1] + blue[3]) // 2, (blue[0] + blue[2]) // 2)
        return Image(region(shot, left, top, width, height), width, height), box

    def client_area(self, blue, factor):
        """Where the client area is on mutter's output, from where the die's blue box is:
        (left, top, width, height) in device pixels."""
        view = layout_pixels(DIE_TWIPS[0], factor), layout_pixels(DIE_TWIPS[1], factor)
        border = round(2 * factor)
        inside = round(layout_pixels(DIE_TWIPS[0] + DIE_TWIPS[2], factor)) - round(view[0]) \
            - 2 * border
        # The face's blue begins two of its pixels in.
        offset = 2 * inside / 61
        left = round(blue[0] - (round(view[0]) + border) * self.SCALE - offset * self.SCALE)
        top = round(blue[1] - (round(view[1]) + border) * self.SCALE - offset * self.SCALE)
        width, height = (round(round(layout_pixels(side, factor)) * self.SCALE)
                         for side in CLIENT_TWIPS)
        return left, top, width, height

    def assert_followed(self, factor):
        """The window on mutter's output at its size for text `factor` times the default, all of
        it drawn (its width, and the die as the face at that size), within a second of the
        change just made: counted to when the shot that shows it was begun, as taking a shot
        from mutter's screen cast can take longer than the window on a busy machine."""
        changed = time.monotonic()
        width = round(layout_pixels(CLIENT_TWIPS[0], factor)) * self.SCALE
        reader = FaceReader(factor * self.SCALE)
        begun = []

        def followed():
            begun.append(time.monotonic())
            shot = self.session.screenshot()
            blue = colour_box(shot, BLUE)
            if blue is None or reader.read(shot)[0] != 1:
                return False
            box = window_box(shot, (blue[1] + blue[3]) // 2, (blue[0] + blue[2]) // 2)
            return abs(box[2] - box[0] + 1 - width) <= 4
        wait_until(followed, 5, interval=0.05, what="the window to follow the change")
        self.assertLessEqual(begun[-1] - changed, FOLLOW_TIME,
                             f"the window took {begun[-1] - changed:.2f} s to follow")

    def assert_centred(self, box, what, slack=2):
        width, height, _ = self.session.screenshot()
        centre = ((box[0] + box[2] + 1) / 2, (box[1] + box[3] + 1) / 2)
        # mutter puts a new window in the middle of the work area: the whole output here.
        self.assertLessEqual(abs(centre[0] - width / 2), slack, f"{what}: window {box}")
        self.assertLessEqual(abs(centre[1] - height / 2), slack, f"{what}: window {box}")

    def press_quit(self, program):
        buttons = {item.name: item for item in descendants(self.application(program))
                   if item.getRole() == self.atspi.ROLE_PUSH_BUTTON}
        press_button(buttons["Konec"])

    def picture_of_question(self, program, box, name):
        """The output round the window with the question up."""
        self.press_quit(program)
        time.sleep(1)
        shot = self.session.screenshot()
        width, height, _ = shot
        x0, y0 = max(box[0] - 200, 0), max(box[1] - 200, 0)
        x1, y1 = min(box[2] + 200, width - 1), min(box[3] + 200, height - 1)
        Image(region(shot, x0, y0, x1 - x0 + 1, y1 - y0 + 1), x1 - x0 + 1,
              y1 - y0 + 1).save(name)

    def run_case(self, name, size, factor, font=GNOME_DEFAULT_FONT, env=None):
        self.set_text(size, font)
        program = self.launch(env)
        image, box = self.read(factor)
        image.save(f"gnome-{self.ROUTE}-{name}")
        if PICTURES:
            self.picture_of_question(program, box, f"gnome-{self.ROUTE}-question-{name}")
        self.assert_width(box, factor, name)
        heights = self.assert_window(image, factor, self.SCALE, name)
        self.assert_centred(box, name)
        return heights

    def assert_width(self, box, factor, what):
        """The window's width on the output: the client area's, give or take the frame's
        border (a pixel or two each side)."""
        want = round(layout_pixels(CLIENT_TWIPS[0], factor)) * self.SCALE
        self.assertLessEqual(abs(box[2] - box[0] + 1 - want), 4,
                             f"{what}: the window is {box[2] - box[0] + 1} device pixels wide "
                             f"on the output, not {want:g}")

    def default_heights(self):
        if type(self).default is None:
            try:
                type(self).default = self.run_case("1.0", 1.0, 1)
            finally:
                self.doCleanups()
        return type(self).default


    def test_text_sizes(self):
        default = self.default_heights()
        for size in (1.5, 2.0):
            with self.subTest(size=size):
                try:
                    heights = self.run_case(f"{size}", size, size)
                    self.assert_grown(heights, default, size, f"text size {size}")
                finally:
                    self.doCleanups()

    def start_at_default(self, env=None):
        """The program started at the default text size: (it, its captions' heights)."""
        self.set_text(1.0)
        program = self.launch(env)
        return program, self.assert_window(self.read(1)[0], 1, self.SCALE, "the default")

    def assert_grown_while_running(self, program, default, factor, name):
        """After a change just made, the window followed and is as a window started at text
        `factor` times the default is, its captions grown; its box on the output."""
        self.assert_followed(factor)
        image, box = self.read(factor)
        image.save(f"gnome-{self.ROUTE}-live-{name}")
        self.assert_width(box, factor, "after the change")
        self.assert_grown(self.assert_window(image, factor, self.SCALE, "after the change"),
                          default, factor, "after the change")
        self.assertTrue(program.alive())
        return box

    def test_text_size_changed_while_running(self):
        """GNOME's text size made 2.0 while the program runs: the settings daemon tells X11
        programs of the new resolution (XSETTINGS and the resource database), the portal tells
        it (SettingChanged); the window follows within a second, sharp. Through X11 it grows
        about its middle."""
        program, default = self.start_at_default()
        self.daemon.set(2.0, GNOME_DEFAULT_FONT)
        gsettings(self.session, "text-scaling-factor", "2.0")
        box = self.assert_grown_while_running(program, default, 2, "2.0")
        if self.ROUTE == "x11":
            # The title bar grows with the resolution too: its middle moves by half its growth.
            self.assert_centred(box, "after the change", slack=6)

    def question_words(self, program, factor, name):
        """The ink of the question's words on mutter's output, its (width, height) in device
        pixels, with the program started at text `factor` times the default.

        The question goes up over the window, above its Konec button: what it drew there is
        what changed on the output between a shot before Konec was pressed and one with the
        question up and still. Its ink is the pixels that became dark there: at least half as
        far from the window's face (the commonest luma of its client area's top row) as the
        darkest, where they were less so before (the window's own captions and die, half covered
        by the question's edge, are none of it). Its words are the widest band of rows of ink,
        wider than its buttons' captions and than its title."""
        before = self.session.still_screenshot()
        left, top, width, _ = self.client_area(colour_box(before, BLUE), factor)
        face = Counter(round(luma(pixel(before, x, top + 1)))
                       for x in range(left, left + width)).most_common(1)[0][0]
        self.press_quit(program)
        last = [None]

        def up_and_still():
            shot = self.session.screenshot()
            same = last[0] is not None and last[0][2] == shot[2]
            last[0] = shot
            return shot if same and shot[2] != before[2] else None
        after = wait_until(up_and_still, 20, interval=0.3, what="the question on mutter's output")
        # Rows from the client area's top to the window's Konec button, a pixel in from each
        # side of it.
        x0, x1 = left + 1, left + width - 2
        y1 = top + round(layout_pixels(BUTTON_TWIPS["Konec"][1], factor) * self.SCALE)
        changed = {}  # row: {column: (luma before, luma with the question)}
        for y in range(top, y1):
            was, now = (region(shot, x0, y, x1 - x0 + 1, 1) for shot in (before, after))
            if was != now:
                changed[y] = {x0 + i // 3: (luma(was[i:i + 3]), luma(now[i:i + 3]))
                              for i in range(0, len(now), 3) if now[i:i + 3] != was[i:i + 3]}
        self.assertTrue(changed, f"{name}: the question changed nothing over the window")
        Image(region(after, left, top, width, y1 - top), width, y1 - top).save(
            f"gnome-{self.ROUTE}-question-{name}")
        darkest = min(now for row in changed.values() for _, now in row.values())
        bands = []  # (top, bottom, left, right) of each run of rows with ink
        for y, row in sorted(changed.items()):
            xs = [x for x, (was, now) in row.items()
                  if face - now >= (face - darkest) / 2 > face - was]
            if not xs:
                continue
            if bands and y == bands[-1][1] + 1:
                band = bands[-1]
                bands[-1] = (band[0], y, min(band[2], *xs), max(band[3], *xs))
            else:
                bands.append((y, y, min(xs), max(xs)))
        self.assertTrue(bands, f"{name}: the question drew no ink over the window")
        words = max(bands, key=lambda band: band[3] - band[2])
        return words[3] - words[2] + 1, words[1] - words[0] + 1


class GnomeXWaylandTest(GnomeChecks, unittest.TestCase):
    """GNOME at 100 %: the program through XWayland, which the settings daemon's resolution
    grows, whole window at once; the portal's text size must not grow it again."""

    SCALE = 1
    ROUTE = "x11"

    def test_gtk_font(self):
        """GNOME's font at 22 points, twice its default, under Qt's GTK 3 theme."""
        default = self.default_heights()
        heights = self.run_case("cantarell-22", 1.0, 2, font="Cantarell 22",
                                env={"QT_QPA_PLATFORMTHEME": "gtk3"})
        self.assert_grown(heights, default, 2, "Cantarell 22")

    def test_question_at_2(self):
        """The question at text size 2.0, through XWayland: on the screen, centred over the
        window, frame on frame."""
        self.set_text(2.0)
        program = self.launch()
        self.read(2)
        self.press_quit(program)
        wid = wait_until(lambda: self.session.find_window(TITLE, program.pid), 10,
                         what="the window on XWayland")
        question = wait_until(lambda: self.session.find_window("Konec", program.pid), 10,
                              what="the question on XWayland")
        self.session.wait_still(question)
        self.assert_question_placed(self.x11_frame(wid), self.x11_frame(question),
                                    self.session.screen_size())

    def test_font_changed_while_running(self):
        """GNOME's font made 'Cantarell 22' while the program runs under Qt's GTK 3 theme: its
        settings portal and its settings daemon tell of it; the window follows within a
        second."""
        program, default = self.start_at_default({"QT_QPA_PLATFORMTHEME": "gtk3"})
        self.daemon.set(1.0, "Cantarell 22")
        gsettings(self.session, "font-name", "'Cantarell 22'")
        self.assert_grown_while_running(program, default, 2, "cantarell-22")

    def x11_frame(self, wid):
        return self.session.frame(wid, unframed_ok=True)


@unittest.skipUnless(QT_DRAWS_FRACTIONAL, "this Qt draws Wayland windows at whole scales only, "
                     "or has no GNOME title bar (Qt 6.4): at 150 % the program goes through "
                     "XWayland, which GnomeXWaylandTest covers")
class GnomeWaylandTest(GnomeChecks, unittest.TestCase):
    """GNOME at 150 % with fractional scaling: the program a Wayland window, drawn for the
    device pixels; GNOME's text size reaches it from the portal only."""

    SCALE = 1.5
    ROUTE = "wayland"

    def test_question_grows_with_the_text(self):
        """The question's words grow with GNOME's text size as the window's captions do: at
        text size 2.0 twice as wide and as tall on mutter's output as at the default size."""
        words = {}
        for size in (1.0, 2.0):
            try:
                self.set_text(size)
                program = self.launch()
                words[size] = self.question_words(program, size, f"{size}")
            finally:
                self.doCleanups()
        for side, what in enumerate(("wide", "tall")):
            got = words[2.0][side] / words[1.0][side]
            self.assertLessEqual(abs(got - 2), HEIGHT_TOLERANCE * 2,
                                 f"at text size 2.0 the question's words are {words[2.0][side]} "
                                 f"device pixels {what}, {got:.2f} times the default size's "
                                 f"{words[1.0][side]}, not 2")


# -- Plasma --------------------------------------------------------------------------------------

def write_kde_font(config, points):
    """kdeglobals with Breeze Light and Plasma's font at `points`, as Plasma's font settings
    leave it."""
    write_kde_scheme(config, LIGHT)
    with open(os.path.join(config, "kdeglobals"), "a") as f:
        f.write(f"\n[General]\nfont={KDE_FONT.format(points)}\n")


class PlasmaTextChecks(TextSizeChecks, PlasmaSessionChecks):
    """Plasma's font size, on the session a class mixing this in makes; the Qt theme the
    session loads (Plasma's own where installed)."""

    def setUp(self):
        # Plasma's font is Noto Sans, which every Plasma desktop has: without it fontconfig
        # draws another family in its place, and the cases measure a window no Plasma user sees.
        found = subprocess.run(["fc-match", "--format=%{family[0]}", KDE_FAMILY],
                               capture_output=True, text=True, timeout=30).stdout
        self.assertEqual(found, KDE_FAMILY,
                         "Plasma's font is not installed (Debian's fonts-noto-core)")
        write_kde_font(self.config, 10)

    def client_reader(self, program):
        self.size(program)  # once the window is up; read() reads it at its size of the moment
        return None

    def launch(self):
        program, _ = self.start()
        return program

    def run_case(self, points):
        write_kde_font(self.config, points)
        program = self.launch()
        image = self.read(program)
        image.save(f"plasma-{self.ROUTE}-{points}pt")
        return self.assert_window(image, points / 10, 1, f"{points} pt"), program

    def assert_question(self, points):
        """The question at a size: on the screen, centred over the window."""
        write_kde_font(self.config, points)
        program = self.launch()
        self.read(program)
        press_button(self.buttons(self.application(program))["Konec"])
        self.question(program)
        window, question = wait_until(lambda: self.frames(program), 10,
                                      what="the question's frame")
        time.sleep(0.3)
        window, question = self.frames(program)
        self.assert_question_placed(window, question, self.screen())
        self.picture_of_question(program, question, points)

    def test_font_sizes(self):
        default, _ = self.run_case(10)
        self.doCleanups()
        for points in (16, 24):
            with self.subTest(points=points):
                try:
                    heights, program = self.run_case(points)
                    self.assert_grown(heights, default, points / 10, f"{points} pt")
                    self.assert_centred(program, f"{points} pt")
                finally:
                    self.doCleanups()

    def test_font_changed_while_running(self):
        program = self.launch()
        default = self.assert_window(self.read(program), 1, 1, "10 pt")
        before = self.window_frame(program)
        write_kde_font(self.config, 24)
        # As Plasma's font settings send it; Plasma's own theme follows refreshFonts.
        tell_kde_change(self.session.env, "font", 1, theme_signal="refreshFonts")
        changed = time.monotonic()
        begun = []

        def grown():
            begun.append(time.monotonic())  # KWin's account can take a while to come
            return self.size(program) == (511, 418)
        wait_until(grown, 5, interval=0.05, what="the window to grow to 24 pt's size")
        self.assertLessEqual(begun[-1] - changed, FOLLOW_TIME,
                             "the window did not follow within a second")
        time.sleep(0.5)
        image = self.read(program)
        image.save(f"plasma-{self.ROUTE}-live-24pt")
        self.assert_grown(self.assert_window(image, 2.4, 1, "after the change"), default, 2.4,
                          "after the change")
        self.assert_placed_after_growing(program, before)

    def assert_placed_after_growing(self, program, before):
        """On X11 the window grows about its middle; a Wayland window cannot place itself, and
        KWin keeps its corner: there it must still be all on the screen."""
        if self.ROUTE == "x11":
            self.assert_centred(program, "after the change")
            return
        x, y, width, height = self.window_frame(program)
        self.assertEqual((x, y), tuple(before[:2]), "the window's corner moved")
        screen = self.screen()
        self.assertTrue(x >= 0 and y >= 0 and x + width <= screen[0] and y + height <= screen[1],
                        f"the window {x, y, width, height} is not all on the screen {screen}")

    def test_question_at_each_size(self):
        for points in (10, 16, 24):
            with self.subTest(points=points):
                try:
                    self.assert_question(points)
                finally:
                    self.doCleanups()


class PlasmaX11TextTest(PlasmaTextChecks, unittest.TestCase):
    """Plasma on X11: KWin as the window manager; the window read from the X server."""
    SESSION = PlasmaX11
    ROUTE = "x11"
    ACCESSIBILITY_BUS = True

    def size(self, program):
        return tuple(self.session.geometry(program.wait_window(20))[2:4])

    def read(self, program):
        wid = program.wait_window(20)
        self.session.park_pointer()
        time.sleep(0.3)
        width, height = self.session.geometry(wid)[2:4]
        return Image(self.session.pixels(wid, 0, 0, width, height), width, height)

    def screen(self):
        return self.session.screen_size()

    def frame(self, wid):
        return self.session.frame(wid)

    def window_frame(self, program):
        return self.frame(program.window)

    def frames(self, program):
        """The frames of the window and of the question: (x, y, width, height) each."""
        question = self.session.find_window("Konec", program.pid)
        if question is None or self.session.frame_extents(question) is None:
            return None
        self.session.wait_still(question)
        return self.frame(program.window), self.frame(question)

    def picture_of_question(self, program, frame, points):
        if PICTURES:
            question = self.session.find_window("Konec", program.pid)
            width, height = self.session.geometry(question)[2:4]
            Image(self.session.pixels(question, 0, 0, width, height), width,
                  height).save(f"plasma-{self.ROUTE}-question-{points}pt")

    def assert_centred(self, program, what):
        x, y, width, height = self.frame(program.window)
        centre = (x + width / 2, y + height / 2)
        screen = self.screen()
        for axis in (0, 1):
            self.assertLessEqual(abs(centre[axis] - screen[axis] / 2), 1,
                                 f"{what}: the frame's middle {centre} on a screen {screen}")


class PlasmaWaylandTextTest(PlasmaTextChecks, unittest.TestCase):
    """Plasma 6's default session: the program a Wayland window under KWin, read from KWin's
    output."""
    SESSION = PlasmaWayland
    ROUTE = "wayland"

    def window(self, program):
        window = self.session.wait_kwin_window(TITLE, program.pid)
        self.assertFalse(window["x11"], "the window went through XWayland")
        return window

    def size(self, program):
        return tuple(round(v) for v in self.window(program)["client"][2:4])

    def read(self, program):
        time.sleep(0.5)
        x, y, width, height = (round(v) for v in self.window(program)["client"])
        return Image(self.session.output_pixels(x, y, width, height), width, height)

    def screen(self):
        return self.session.output_size()

    def window_frame(self, program):
        return self.window(program)["frame"]

    def frames(self, program):
        question = self.session.kwin_window("Konec", program.pid)
        return question and (self.window(program)["frame"], question["frame"])

    def picture_of_question(self, program, frame, points):
        if PICTURES:
            x, y, width, height = (round(v) for v in frame)
            Image(self.session.output_pixels(x, y, width, height), width,
                  height).save(f"plasma-{self.ROUTE}-question-{points}pt")

    def assert_centred(self, program, what):
        x, y, width, height = self.window(program)["frame"]
        screen = self.screen()
        centre = (x + width / 2, y + height / 2)
        for axis in (0, 1):
            self.assertLessEqual(abs(centre[axis] - screen[axis] / 2), 1,
                                 f"{what}: the frame's middle {centre} on a screen {screen}")

if __name__ == "__main__":
    unittest.main()
