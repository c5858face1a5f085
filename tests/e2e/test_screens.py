# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program moved between two monitors of different device-pixel ratios, and on screens
of fractional ratios. Moved, the window keeps its size in pixels of the layout and is drawn for
the new monitor's pixels: the die's faces, standing or rolling, on the window and in the drag,
are sharp. At any ratio the die's frame is frame and face through and through, with nothing of
the window behind showing inside it.

What is expected comes from the world: the layout's sizes, the colours on the screen and the
faces as drawn in tests/fixtures/faces."""

import math
import subprocess
import time
import unittest

from Xlib import Xutil

from x11harness import (CLIENT_SIZE, DIE, FACE_COLOURS, FACE_SIZE, START, STOP, XSession, blocks,
                        face_pictures, wait_until)

BLUE = b"\x40\x00\xff"
# The sunken frame in Qt's default palette: dark and shadow above and left, light and midlight
# below and right. The window's own grey must not show anywhere inside the frame's edge.
FRAME_COLOURS = {b"\x9f\x9f\x9f", b"\x76\x76\x76", b"\xff\xff\xff", b"\xca\xca\xca"}
WINDOW_GREY = b"\xef\xef\xef"

# The die in pixels of the layout, (left, top, right, bottom) with right and bottom excluded:
# the frame's outer edge, and its inside, where the picture goes.
FRAME = (72, 56, 72 + 65, 56 + 65)
INSIDE = (74, 58, 74 + FACE_SIZE, 58 + FACE_SIZE)

FACES = face_pictures()


def pixel_list(data):
    return [data[i:i + 3] for i in range(0, len(data), 3)]


# The same faces as rows of pixels, for the fractional ratios.
ROW = FACE_SIZE * 3
FACE_ROWS = {face: [pixel_list(picture[y * ROW:(y + 1) * ROW]) for y in range(FACE_SIZE)]
             for face, picture in FACES.items()}


def hex_colours(pixels):
    return sorted(p.hex() for p in set(pixels))


def whole(ratio):
    return ratio == int(ratio)


def near_layout(size, ratio):
    """Whether a size in device pixels is the layout's client area at a ratio: exactly at a
    whole ratio; at a fractional one Qt rounds the window's edges, so by a pixel either way."""
    layout = (CLIENT_SIZE[0] * ratio, CLIENT_SIZE[1] * ratio)
    if whole(ratio):
        return tuple(size) == layout
    return all(abs(v - w) <= 1 for v, w in zip(size, layout))


def device_box(box, ratio):
    """The device pixels wholly inside a box of the layout, and those touching it."""
    inner = tuple(f(v * ratio) for f, v in zip((math.ceil, math.ceil, math.floor, math.floor), box))
    outer = tuple(f(v * ratio) for f, v in zip((math.floor, math.floor, math.ceil, math.ceil), box))
    return inner, outer


class DieReader:
    """Which face the die shows at a ratio, from the device pixels wholly inside its frame's
    inside. At a whole ratio k the face must be exact k x k blocks of a reference face; at a
    fractional one, blocks of one or two pixels, so every pixel must be a colour the face has
    within a pixel of the layout of where it stands."""

    def __init__(self, ratio):
        self.ratio = ratio
        x0, y0, x1, y1 = device_box(INSIDE, ratio)[0]
        self.box = (x0, y0, x1 - x0, y1 - y0)
        if whole(ratio):
            self.exact = {blocks(picture, int(ratio)): face for face, picture in FACES.items()}
            return
        self.near = {}
        for face, rows in FACE_ROWS.items():
            allowed = []
            for y in range(y0, y1):
                row = int((y + 0.5) / ratio) - INSIDE[1]
                for x in range(x0, x1):
                    column = int((x + 0.5) / ratio) - INSIDE[0]
                    allowed.append({rows[j][i] for j in range(max(row - 1, 0), min(row + 2, FACE_SIZE))
                                    for i in range(max(column - 1, 0), min(column + 2, FACE_SIZE))})
            self.near[face] = allowed

    def pixels(self, program):
        return program.session.pixels(program.window, *self.box)

    def face(self, data):
        """1 to 6, or 0 when the pixels are no face."""
        if whole(self.ratio):
            return self.exact.get(data, 0)
        pixels = pixel_list(data)
        for face, allowed in self.near.items():
            if all(p in a for p, a in zip(pixels, allowed)):
                return face
        return 0

    def shown(self, program):
        return self.face(self.pixels(program))


def settled(read, timeout=5, what="the screen to settle"):
    """What `read` gives once two reads a little apart agree: for what a redraw or the window
    manager may still change."""
    last = [read()]

    def same():
        time.sleep(0.05)
        now = read()
        agreed = now == last[0]
        last[0] = now
        return agreed
    wait_until(same, timeout, interval=0.05, what=what)
    return last[0]


class TwoMonitors(XSession):
    """One X screen of 3840 x 1080 shown as two RandR monitors side by side, LEFT (primary) and
    RIGHT, under metacity. QT_SCREEN_SCALE_FACTORS gives each its ratio by name."""

    LEFT_EDGE = {"LEFT": 0, "RIGHT": 1920}  # both 1920 x 1080

    def __init__(self):
        super().__init__(wm=True, screen="3840x1080x24")

    def _start_server(self):
        name = super()._start_server()
        for monitor, output in (("*LEFT", "screen"), ("RIGHT", "none")):
            left = self.LEFT_EDGE[monitor.lstrip("*")]
            subprocess.run(["xrandr", "--display", name, "--setmonitor", monitor,
                            f"1920/508x1080/286+{left}+0", output],
                           check=True, capture_output=True, timeout=10)
        return name

    def move_to(self, wid, monitor):
        """Has the window manager move the window well inside a monitor."""
        left = self.LEFT_EDGE[monitor]
        self.run("wmctrl", "-i", "-r", str(wid), "-e", f"0,{left + 700},300,-1,-1")
        wait_until(lambda: left <= self.geometry(wid)[0] < left + 1920, 5,
                   what=f"the window on {monitor}")
        self.wait_still(wid)


class MovingBetweenMonitorsTest(unittest.TestCase):
    """Moved to the other monitor and back, the window is the layout's size in that monitor's
    device pixels, fixed there, and its die sharp: standing, rolling and dragged."""

    # Ratios of LEFT, where the window opens, and RIGHT. From 1.5 to 2 shows a die still drawn
    # for the ratio it left: its blocks are uneven.
    MONITORS = [(1, 2), (2, 1), (1.5, 2)]

    def test_moving_to_another_ratio_and_back(self):
        for left, right in self.MONITORS:
            with self.subTest(left=left, right=right), TwoMonitors() as session:
                program = session.start(env={"QT_SCREEN_SCALE_FACTORS": f"LEFT={left};RIGHT={right}"})
                session.park_pointer()
                self.assertLess(session.geometry(program.window)[0], 1920,
                                "the window opens on the primary monitor, LEFT")
                self.check_monitor(session, program, left)
                for monitor, ratio in (("RIGHT", right), ("LEFT", left)):
                    with self.subTest(moved_to=monitor, ratio=ratio):
                        session.move_to(program.window, monitor)
                        self.check_monitor(session, program, ratio)

    def check_monitor(self, session, program, ratio):
        wid = program.window
        size = settled(lambda: session.geometry(wid)[2:], what="the window's size")
        hints = session.normal_hints(wid)
        self.assertTrue(hints.flags & Xutil.PMinSize and hints.flags & Xutil.PMaxSize,
                        "WM_NORMAL_HINTS has a minimum and a maximum size")
        minimum, maximum = (hints.min_width, hints.min_height), (hints.max_width, hints.max_height)
        self.assertEqual(minimum, maximum, "WM_NORMAL_HINTS fix the size")
        layout = (CLIENT_SIZE[0] * ratio, CLIENT_SIZE[1] * ratio)
        for what, value in (("the client area", size), ("WM_NORMAL_HINTS", minimum)):
            if whole(ratio):
                self.assertEqual(value, layout, f"{what} in device pixels")
            else:
                self.assertTrue(near_layout(value, ratio), f"{what} {value} for {layout}")

        reader = DieReader(ratio)
        kind = f"{ratio} x {ratio} blocks" if whole(ratio) else f"the pixels of ratio {ratio}"
        # Standing: whatever face it stood on, drawn for this monitor.
        try:
            wait_until(lambda: reader.shown(program), 5, what="a face")
        except AssertionError:
            colours = hex_colours(pixel_list(reader.pixels(program)))
            self.fail(f"the standing die is no face in {kind}; its colours: {colours}")

        # Rolling: every face it shows on the way.
        program.click((round(START[0] * ratio), round(START[1] * ratio)))
        seen = []

        def rolled_through_six():
            face = reader.shown(program)
            self.assertNotEqual(face, 0, f"the rolling die showed no face in {kind} after {seen}")
            if not seen or seen[-1] != face:
                seen.append(face)
            return len(seen) >= 6
        wait_until(rolled_through_six, 15, interval=0.01, what="the die to roll through six faces")
        program.click((round(STOP[0] * ratio), round(STOP[1] * ratio)))
        stopped = settled(lambda: reader.shown(program), what="the die to stop")
        self.assertNotEqual(stopped, 0, f"the stopped die is no face in {kind}")

        if whole(ratio):
            self.check_drag(session, program, int(ratio), stopped)

    def check_drag(self, session, program, k, face):
        """The picture that follows the pointer while the die is dragged: the face in k x k
        blocks, the die grabbed 30 pixels of the layout right of and below its corner."""
        x, y, _, _ = session.geometry(program.window)
        grab = (x + DIE[0] * k, y + DIE[1] * k)
        pointer = (grab[0] - 140, grab[1] + 112)
        corner = (pointer[0] - 30 * k, pointer[1] - 30 * k)
        side = FACE_SIZE * k
        expected = blocks(FACES[face], k)
        slack = 2  # the window may stand at an odd device pixel, half a pixel of the layout
        span = side + 2 * slack

        def dragged_face_under_pointer():
            region = session.pixels(None, corner[0] - slack, corner[1] - slack, span, span)
            rows = [region[r * span * 3:(r + 1) * span * 3] for r in range(span)]
            return any(b"".join(row[dx * 3:(dx + side) * 3] for row in rows[dy:dy + side]) == expected
                       for dy in range(2 * slack + 1) for dx in range(2 * slack + 1))
        session.xdotool("mousemove", *grab)
        session.xdotool("mousedown", "1")
        try:
            for step in range(1, 8):
                session.xdotool("mousemove", grab[0] - 20 * step, grab[1] + 16 * step)
                time.sleep(0.02)
            wait_until(dragged_face_under_pointer, 5,
                       what=f"the dragged face {face} in {k} x {k} blocks under the pointer")
        finally:
            session.xdotool("mouseup", "1")
            session.park_pointer()
        self.assertTrue(program.alive())


class DieAtEveryRatioTest(unittest.TestCase):
    """At every ratio the frame and its inside are covered: the inside with the face, the frame
    with its own colours, and nowhere inside the frame's edge the window's grey. At whole
    ratios the face is exact blocks."""

    # How the screen's ratio is set, and the ratio that gives.
    RATIOS = [
        ("QT_SCALE_FACTOR", "1", 1),
        ("QT_SCALE_FACTOR", "1.25", 1.25),
        ("QT_SCALE_FACTOR", "1.5", 1.5),
        ("QT_SCALE_FACTOR", "1.75", 1.75),
        ("QT_SCALE_FACTOR", "2", 2),
        ("QT_SCALE_FACTOR", "2.5", 2.5),
        ("QT_SCALE_FACTOR", "3", 3),
        ("Xft.dpi", "120", 1.25),
        ("Xft.dpi", "144", 1.5),
        ("Xft.dpi", "192", 2),
    ]

    def test_die_is_covered_at_every_ratio(self):
        with XSession() as session:
            for setting, value, ratio in self.RATIOS:
                with self.subTest(setting=setting, value=value):
                    program = self.start(session, setting, value)
                    try:
                        self.check_die(session, program, ratio)
                    finally:
                        session.send_delete(program.window)
                        program.wait_exit()

    def start(self, session, setting, value):
        # The X resources are set for every program, and cleared where the ratio comes from
        # the environment.
        resources = f"{setting}: {value}\n" if setting == "Xft.dpi" else ""
        subprocess.run(["xrdb", "-display", session.display_name, "-nocpp", "-load", "-"],
                       input=resources, text=True, check=True, capture_output=True, timeout=10)
        program = session.start(env={} if setting == "Xft.dpi" else {setting: value})
        session.park_pointer()
        return program

    def check_die(self, session, program, ratio):
        size = session.geometry(program.window)[2:]
        self.assertTrue(near_layout(size, ratio), f"the client area {size} at ratio {ratio}")

        (x0, y0, x1, y1), _ = device_box(FRAME, ratio)
        inside, touching = device_box(INSIDE, ratio)
        span = x1 - x0

        def read():
            return pixel_list(session.pixels(program.window, x0, y0, span, y1 - y0))
        wait_until(lambda: BLUE in read(), 5, what="the die on the screen")
        pixels = settled(read, what="the die drawn")

        def within(x, y, box):
            return box[0] <= x < box[2] and box[1] <= y < box[3]
        grey_inside, grey_frame, frame, edge = [], [], set(), set()
        for y in range(y0, y1):
            for x in range(x0, x1):
                colour = pixels[(y - y0) * span + x - x0]
                if not within(x, y, touching):
                    frame.add(colour)
                    if colour == WINDOW_GREY:
                        grey_frame.append((x, y))
                elif colour == WINDOW_GREY:
                    grey_inside.append((x, y))
                elif not within(x, y, inside):
                    edge.add(colour)
        self.assertEqual(grey_inside[:8], [],
                         f"{len(grey_inside)} pixels of the window's grey inside the frame")
        self.assertEqual(grey_frame[:8], [],
                         f"{len(grey_frame)} pixels of the window's grey in the frame itself")
        self.assertLessEqual(frame, FRAME_COLOURS, f"the frame: {hex_colours(frame - FRAME_COLOURS)}")
        self.assertLessEqual(edge, FRAME_COLOURS | FACE_COLOURS,
                             f"where the frame meets the face: {hex_colours(edge)}")

        reader = DieReader(ratio)
        shown = reader.pixels(program)
        self.assertLessEqual(set(pixel_list(shown)), FACE_COLOURS,
                             f"the die: {hex_colours(set(pixel_list(shown)) - FACE_COLOURS)}")
        self.assertEqual(reader.face(shown), 1, "face 1 in blocks of the ratio")


if __name__ == "__main__":
    unittest.main()
