# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The screenshots the metainfo shows, data/screenshots/*.png. Each is the window as GNOME
shows it, with its title bar, rounded corners and shadow, of a size the app stores take; the
die shows a thrown face in whole blocks and the quit question stands over the window; and the
metainfo lists each with its captions, size and address at the release's tag.

They are taken anew from the built program in a GNOME session of the test's own (mutter on
Wayland, read through its screen cast; see data/makescreenshots.py). In the one setup they
are taken in (makescreenshots.STATED_SETUP: Debian 13's GNOME 48) the new ones are the
committed ones pixel for pixel; anywhere else that comparison is skipped, saying why, and the
new ones, drawn by that machine's mutter and Qt, must show the same things as the committed
ones: the window of the same size with the die at the same place, the question over it.

After a change to the window, take them anew in that setup:
    cmake --build build --target screenshots
(or /usr/bin/python3 data/makescreenshots.py build data/screenshots) and commit them."""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ET

BUILD_DIR = os.environ["RUVELKA_BUILD_DIR"]
APP_ID = os.environ["RUVELKA_APP_ID"]
VERSION = os.environ["RUVELKA_VERSION"]
SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHOTS_DIR = os.path.join(SOURCE_DIR, "data", "screenshots")
sys.path.insert(0, os.path.join(SOURCE_DIR, "data"))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))

import makescreenshots  # noqa: E402
from installedtree import require_appstream_util  # noqa: E402
import pngimage  # noqa: E402
import x11harness  # noqa: E402

ADVICE = (f"take them anew in {makescreenshots.STATED_SETUP} with `cmake --build build "
          "--target screenshots` (or /usr/bin/python3 data/makescreenshots.py build "
          "data/screenshots) and commit data/screenshots")
# Where the project's home serves a file of the release: its tag, never a branch.
RAW = f"https://raw.githubusercontent.com/ruvelka/Ruvelka/v{VERSION}/data/screenshots"
# The screenshots, in the metainfo's order, and the captions they must have.
SHOTS = ["thrown", "question"]

# Flathub's quality guidelines and appstream-util: at least 624 x 351; at most what a store
# shows without scaling down much.
MIN_SIZE, MAX_SIZE = (624, 351), (2000, 1400)
# How far a picture taken elsewhere may be from the committed one's size, in pixels: other
# title bars and shadows.
SIZE_SLACK = 48
SCALE = 3  # device pixels to the pixel
CLIENT = (213 * SCALE, 174 * SCALE)
DIE_PICTURE = (74 * SCALE, 58 * SCALE)  # the die's picture in the client area
# The buttons in the client area, in pixels: left, top, width, height.
BUTTONS = {"Start": (8, 8, 89, 33), "Stop": (104, 8, 89, 33), "Konec": (56, 136, 89, 33)}
# GNOME's title bars at this scale, by the mutter that draws them, with GTK's Adwaita theme:
# their height, the focused one's colours (a gradient, top to bottom's range) and title's,
# and one out of focus in Adwaita's background with its title half way to it.
#   mutter 43 draws them itself with GTK 3: 37 pixels high at scale 1, from #e1dedb down to
#   #dad6d2, title #2e3436; out of focus #f6f5f4, title #929595.
#   mutter 48 has a GTK 4 program draw them (mutter-x11-frames): 39 pixels high, from #e1dedb
#   down to #dad6d2, title #2e3436; out of focus #f6f5f4, title #929495.
#   mutter 51's mutter-x11-frames draws them as 48's does.
TITLE_BARS = {
    43: {"height": 37 * SCALE, "focused": ((0xda, 0xd6, 0xd2), (0xe1, 0xde, 0xdb)),
         "focused_text": (0x2e, 0x34, 0x36), "backdrop": (0xf6, 0xf5, 0xf4),
         "backdrop_text": (0x92, 0x95, 0x95)},
    48: {"height": 39 * SCALE, "focused": ((0xda, 0xd6, 0xd2), (0xe1, 0xde, 0xdb)),
         "focused_text": (0x2e, 0x34, 0x36), "backdrop": (0xf6, 0xf5, 0xf4),
         "backdrop_text": (0x92, 0x94, 0x95)},
    51: {"height": 39 * SCALE, "focused": ((0xda, 0xd6, 0xd2), (0xe1, 0xde, 0xdb)),
         "focused_text": (0x2e, 0x34, 0x36), "backdrop": (0xf6, 0xf5, 0xf4),
         "backdrop_text": (0x92, 0x94, 0x95)},
}
MESSAGE_TEXT = (0, 0, 0)  # the question's words
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
# A caption: one sentence from a capital letter, with no full stop (nor ! or ?) in or after it.
SENTENCE = r"^[A-ZÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ][^.!?]*[^.!?\s]$"

SESSION_MISSING = makescreenshots.session_missing()
SETUP_MISSING = makescreenshots.stated_setup_missing()


def rgb(pixel):
    return tuple(pixel[:3])


def in_range(pixel, low, high):
    return all(a <= c <= b for c, a, b in zip(rgb(pixel), low, high))


def find_faces(px):
    """Every face of the die in whole SCALE x SCALE blocks: [(face, x, y)]."""
    side = x11harness.FACE_SIZE * SCALE
    width = len(px[0])
    rows = [b"".join(bytes(rgb(p)) for p in row) for row in px]
    found = []
    for face, picture in x11harness.face_pictures().items():
        blocks = x11harness.blocks(picture, SCALE)
        first = blocks[:side * 3]
        for y in range(len(px) - side + 1):
            at = rows[y].find(first)
            while at >= 0:
                x = at // 3
                if at % 3 == 0 and x + side <= width and all(
                        rows[y + k][at:at + side * 3] == blocks[k * side * 3:(k + 1) * side * 3]
                        for k in range(side)):
                    found.append((face, x, y))
                at = rows[y].find(first, at + 1)
    return found


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@unittest.skipIf(SESSION_MISSING and not os.environ.get("CI"),
                 f"no GNOME session for the screenshots here: {SESSION_MISSING}")
class ScreenshotsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.committed = {name: pngimage.read(os.path.join(SHOTS_DIR, f"{name}.png"))
                         for name in SHOTS}
        cls.out = tempfile.mkdtemp(prefix="ruvelka-screenshots-")
        paths = makescreenshots.make(os.path.join(BUILD_DIR, "ruvelka"), cls.out)
        cls.fresh = {name: pngimage.read(path) for name, path in paths.items()}
        # Which mutter drew each set: the committed ones the stated setup's.
        cls.pictures = {"committed": (cls.committed, makescreenshots.STATED_MUTTER),
                        "taken now": (cls.fresh, makescreenshots.mutter_major())}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def each_picture(self, name):
        """[(what, its pixels, its title bars)] for the committed picture and the new one."""
        return [(what, pictures[name], mutter) for what, (pictures, mutter)
                in self.pictures.items()]

    def bars(self, mutter):
        self.assertIn(mutter, TITLE_BARS, f"no title bars known for mutter {mutter}")
        return TITLE_BARS[mutter]

    def test_current(self):
        self.assertEqual(sorted(f for f in os.listdir(SHOTS_DIR)),
                         sorted(f"{name}.png" for name in SHOTS), "data/screenshots")
        if SETUP_MISSING:
            self.skipTest(f"pixel for pixel only in {makescreenshots.STATED_SETUP}; here "
                          f"{SETUP_MISSING}")
        print(f"\nthe screenshots compared pixel for pixel in {makescreenshots.STATED_SETUP}",
              file=sys.stderr)
        for name in SHOTS:
            with self.subTest(name=name):
                now, then = self.fresh[name], self.committed[name]
                self.assertEqual((len(now[0]), len(now)), (len(then[0]), len(then)),
                                 f"{name}.png is out of date: {ADVICE}")
                differ = sum(a != b for row_a, row_b in zip(now, then)
                             for a, b in zip(row_a, row_b))
                self.assertEqual(differ, 0, f"{name}.png: {differ} pixels differ; {ADVICE}")

    def test_sizes(self):
        for name in SHOTS:
            committed = self.committed[name]
            for what, px, _ in self.each_picture(name):
                with self.subTest(name=name, picture=what):
                    self.assert_size(px, committed, name)

    def assert_size(self, px, committed, name):
        size = (len(px[0]), len(px))
        self.assertTrue(MIN_SIZE[0] <= size[0] <= MAX_SIZE[0]
                        and MIN_SIZE[1] <= size[1] <= MAX_SIZE[1], size)
        # Taken elsewhere, no more than the frames' and shadows' difference away from the
        # committed one.
        for now, then in zip(size, (len(committed[0]), len(committed))):
            self.assertLessEqual(abs(now - then), SIZE_SLACK,
                                 f"{size} beside the committed {name}.png's; {ADVICE}")

    def assert_window_outline(self, px, frame):
        """Transparent round the window but for its shadow, which shows on every side; the
        picture cut close round that; the frame's top corners rounded."""
        left, top, right, bottom = frame  # the frame's pixels, both ends included
        height, width = len(px), len(px[0])
        self.assertTrue(0 < left and right < width - 1 and 0 < top and bottom < height - 1,
                        f"the window {frame} at the picture's edge")
        for edge, pixels in (("top", px[0]), ("bottom", px[-1]),
                             ("left", [row[0] for row in px]), ("right", [row[-1] for row in px])):
            alphas = [p[3] for p in pixels]
            self.assertGreater(max(alphas), 0, f"the picture is not cut close at the {edge}")
            self.assertLess(max(alphas), 64, f"the window touches the {edge}")
        middle, centre = (top + bottom) // 2, (left + right) // 2
        for x, y in ((left - 1, middle), (right + 1, middle), (centre, top - 1),
                     (centre, bottom + 1)):
            self.assertTrue(0 < px[y][x][3] < 255, f"no shadow at {x},{y}")
        self.assertEqual(px[top][centre][3], 255)
        self.assertLess(px[top][left][3], 255, "the top left corner is not rounded")
        self.assertLess(px[top][right][3], 255, "the top right corner is not rounded")
        self.assertEqual({p[3] for row in px[top + 10 * SCALE:bottom + 1]
                          for p in row[left:right + 1]}, {255}, "the window is not opaque")

    def title_bar(self, px, left, top):
        """The title bar whose client area's top left is at (left, top): its rows, from the
        frame's first opaque row at the middle down to the client area."""
        middle = left + CLIENT[0] // 2
        first = top - 1
        while first > 0 and px[first - 1][middle][3] == 255:
            first -= 1
        return first, [row[left:left + CLIENT[0]] for row in px[first:top]]

    def assert_title(self, bar, bars, bar_colour, text):
        """The bar in its colours, with a title in the text colour across its middle."""
        low, high = bar_colour
        rows = len(bar)
        self.assertEqual(rows, bars["height"], "the title bar's height")
        # Its first rows, above the text, are the bar's colour from end to end but for the
        # corners.
        for y in range(SCALE * 2, SCALE * 6):
            off = [x for x, p in enumerate(bar[y][30:-30]) if not in_range(p, low, high)]
            self.assertEqual(off, [], f"not the title bar's colour in row {y}: {bar[y][30]}")
        # The title, centred; the close box at the right end is left out.
        width = len(bar[0])
        ink = [(x, y) for y in range(rows) for x in range(width * 3 // 4)
               if rgb(bar[y][x]) == text]
        self.assertGreater(len(ink), 200, "no title in the title bar")
        xs = [x for x, _ in ink]
        self.assertLessEqual(abs((min(xs) + max(xs)) / 2 - width / 2), 3 * SCALE,
                             "the title is not centred")

    def window_in(self, px, bars):
        """The thrown picture's window: (face, its frame's (left, top, right, bottom)), from
        the die in whole blocks, the client area round it at its place, and the title bar."""
        faces = find_faces(px)
        self.assertEqual(len(faces), 1, f"not one die in whole blocks: {faces}")
        face, x, y = faces[0]
        left, top = x - DIE_PICTURE[0], y - DIE_PICTURE[1]
        first, bar = self.title_bar(px, left, top)
        self.assert_title(bar, bars, bars["focused"], bars["focused_text"])
        return face, (left, first, left + CLIENT[0] - 1, top + CLIENT[1] - 1)

    def assert_buttons(self, px, left, top):
        """Each button's frame on its edges, darker than the window round it, the window's
        own colour just outside; the client area's top left at (left, top)."""
        background = rgb(px[top + 2 * SCALE][left + 2 * SCALE])

        def darker(pixel):
            return sum(background) - sum(rgb(pixel)) > 60

        for name, (x, y, width, height) in BUTTONS.items():
            middle_y = top + (y + height // 2) * SCALE + SCALE // 2
            middle_x = left + (x + width // 2) * SCALE + SCALE // 2
            edges = {"left": (left + x * SCALE + SCALE // 2, middle_y),
                     "right": (left + (x + width - 1) * SCALE + SCALE // 2, middle_y),
                     "top": (middle_x, top + y * SCALE + SCALE // 2),
                     "bottom": (middle_x, top + (y + height - 1) * SCALE + SCALE // 2)}
            outside = {"left": (-2 * SCALE, 0), "right": (2 * SCALE, 0), "top": (0, -2 * SCALE),
                       "bottom": (0, 2 * SCALE)}
            for edge, (ex, ey) in edges.items():
                dx, dy = outside[edge]
                self.assertTrue(darker(px[ey][ex]),
                                f"no frame of {name} at its {edge} edge: {px[ey][ex]}")
                self.assertEqual(rgb(px[ey + dy][ex + dx]), background,
                                 f"{name} reaches out of its place at its {edge} edge")

    def test_thrown(self):
        for what, px, mutter in self.each_picture("thrown"):
            with self.subTest(picture=what):
                self.assert_thrown(px, self.bars(mutter))

    def assert_thrown(self, px, bars):
        face, frame = self.window_in(px, bars)
        self.assertNotEqual(face, 1, "the die shows the face it starts with, not a throw")
        self.assert_window_outline(px, frame)
        # The client area as wide as the frame: opaque from end to end below the title.
        row = px[frame[1] + bars["height"] + CLIENT[1] // 2]
        opaque = [x for x, p in enumerate(row) if p[3] == 255]
        self.assertEqual((opaque[0], opaque[-1]), (frame[0], frame[2]),
                         "the client area is not where the die puts it")
        self.assert_buttons(px, frame[0], frame[1] + bars["height"])

    def question_box(self, px, bars):
        """The question over its window: (the window's frame, the box's left, top and right
        as its title bar shows them)."""
        self.assertEqual(find_faces(px), [], "the die shows beside the question")
        # The window out of focus: its frame the picture's first opaque row at the middle;
        # its client area, as wide as the frame, under the title bar.
        height, width = len(px), len(px[0])
        middle = width // 2
        first = next(y for y in range(height) if px[y][middle][3] == 255)
        opaque = [x for x in range(width) if px[first + bars["height"]][x][3] == 255]
        left, right = opaque[0], opaque[-1]
        self.assertEqual(right - left + 1, CLIENT[0], "the window's width")
        top = first + bars["height"]
        _, bar = self.title_bar(px, left, top)
        self.assert_title(bar, bars, (bars["backdrop"], bars["backdrop"]),
                          bars["backdrop_text"])
        frame = (left, first, right, top + CLIENT[1] - 1)
        self.assert_window_outline(px, frame)
        # The question in focus over the window: a focused title bar inside its client area,
        # and the question's words below it.
        box_top = next((y for y in range(top, top + CLIENT[1])
                        if in_range(px[y][middle], *bars["focused"])), None)
        self.assertIsNotNone(box_top, "no question's title bar over the window")
        row = px[box_top + SCALE * 3]
        inside = [x for x in range(left, right + 1) if in_range(row[x], *bars["focused"])]
        box_left, box_right = inside[0], inside[-1]
        self.assertLessEqual(abs((box_left + box_right) / 2 - (left + right) / 2), 2 * SCALE,
                             "the question is not centred over the window")
        ink = [x for y in range(box_top, box_top + bars["height"])
               for x in range(box_left, box_right + 1)
               if rgb(px[y][x]) == bars["focused_text"]]
        self.assertGreater(len(ink), 200, "no title on the question's title bar")
        words = [(x, y) for y in range(box_top + bars["height"], top + CLIENT[1])
                 for x in range(box_left, box_right + 1) if rgb(px[y][x]) == MESSAGE_TEXT]
        self.assertGreater(len(words), 500, "no words in the question")
        return frame, (box_left, box_top, box_right)

    def test_question(self):
        boxes = {}
        for what, px, mutter in self.each_picture("question"):
            with self.subTest(picture=what):
                frame, box = self.question_box(px, self.bars(mutter))
                boxes[what] = (box[0] - frame[0], box[2] - box[0] + 1)
        # Taken elsewhere, the box as wide as the committed one, give or take how another
        # Qt lays out its message (Qt 6.4's box is 9 pixels narrower than Qt 6.8's) and
        # another mutter frames it, and centred as it is.
        if len(boxes) == 2:
            (then_left, then_width), (now_left, now_width) = boxes.values()
            self.assertLessEqual(abs(now_width - then_width), 12 * SCALE,
                                 f"the question's box {now_width} pixels wide, the committed "
                                 f"one {then_width}; {ADVICE}")
            self.assertLessEqual(abs(now_left - then_left), 8 * SCALE,
                                 f"the question's box at {now_left} in the window, the "
                                 f"committed one at {then_left}; {ADVICE}")

    def test_metainfo(self):
        root = ET.parse(os.path.join(BUILD_DIR, "data", f"{APP_ID}.metainfo.xml")).getroot()
        shots = root.findall("screenshots/screenshot")
        self.assertEqual([s.get("type") for s in shots], ["default"] + [None] * (len(SHOTS) - 1))
        self.assertEqual(len(shots), len(SHOTS))
        for name, shot in zip(SHOTS, shots):
            with self.subTest(name=name):
                for language in (None, "cs"):
                    captions = [c.text for c in shot.findall("caption") if c.get(LANG) == language]
                    self.assertEqual(len(captions), 1, language)
                    caption = captions[0]
                    # One sentence, without a full stop, as AppStream asks.
                    self.assertRegex(caption, SENTENCE, language)
                self.assertEqual({c.get(LANG) for c in shot.findall("caption")}, {None, "cs"})
                images = shot.findall("image")
                self.assertEqual(len(images), 1)
                image = images[0]
                self.assertEqual((image.get("type"), image.text), ("source", f"{RAW}/{name}.png"))
                width, height = pngimage.size(os.path.join(SHOTS_DIR, f"{name}.png"))
                self.assertEqual((image.get("width"), image.get("height")),
                                 (str(width), str(height)))

    def test_appstream_util_takes_them(self):
        # appstream-util fetches each screenshot and checks its size against the metainfo's
        # and the stores' least: served here from data/screenshots in place of the tag.
        require_appstream_util(self)
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=SHOTS_DIR))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        with open(os.path.join(BUILD_DIR, "data", f"{APP_ID}.metainfo.xml"),
                  encoding="utf-8") as f:
            metainfo = f.read()
        self.assertIn(RAW, metainfo)
        with tempfile.TemporaryDirectory() as out:
            local = os.path.join(out, f"{APP_ID}.metainfo.xml")
            with open(local, "w", encoding="utf-8") as f:
                f.write(metainfo.replace(RAW, f"http://127.0.0.1:{server.server_port}"))
            result = subprocess.run(["appstream-util", "validate", local], capture_output=True,
                                    text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
