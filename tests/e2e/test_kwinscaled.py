# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on KDE Plasma's Wayland session at scale 2, with KWin's default settings
(KWin 5.27 draws X11 programs at ratio 1 and enlarges them, KWin 6.3 has them draw at the
output's scale): it runs as a Wayland window, whose die is exact 2 x 2 blocks of the face on
KWin's own output, rolling and stopped; KWin centres it, fixed in size and without maximise,
and the quit question goes up centred over it.

At fractional scales the die is a face on KWin's output with no smoothing: every device pixel
inside its frame is a colour the face has within a pixel of where it stands (as on X11 at a
fractional ratio, test_screens.py), but for the outermost row and column of device pixels
on each side: Qt rounds the frame's edges to device pixels, and at 1.75 its frame covers one
more of them on the right and at the bottom."""

import math
import unittest

from kwinwayland import KWinWaylandChecks, KWinWaylandSession, foreign_pixels
from test_screens import DieReader, pixel_list
from x11harness import TITLE, stop_process, wait_until

# The desktop scales of KDE's display settings that are no whole number.
FRACTIONAL_SCALES = (1.25, 1.5, 1.75)


def face_within(reader, data, margin=1):
    """The face DieReader finds in its box's pixels (`data`), looking only at those at least
    `margin` device pixels inside the box; 0 when they are no face."""
    _, _, width, height = reader.box
    inner = [j * width + i for j in range(margin, height - margin)
             for i in range(margin, width - margin)]
    pixels = pixel_list(data)
    return next((face for face, allowed in reader.near.items()
                 if all(pixels[k] in allowed[k] for k in inner)), 0)


class KWinScale2Test(KWinWaylandChecks, unittest.TestCase):
    SCALE = 2


class KWinFractionalScaleTest(unittest.TestCase):
    def test_die_a_face_without_smoothing(self):
        for scale in FRACTIONAL_SCALES:
            with self.subTest(scale=scale), KWinWaylandSession(scale) as session:
                program = session.launch()
                self.addCleanup(stop_process, program.process)
                window = session.wait_kwin_window(TITLE, program.pid)
                self.assertFalse(window["x11"], window)
                # KWin may place the client area at a fraction of a device pixel; it draws it
                # from the whole pixel on one side or the other.
                corners = {(fx(window["client"][0] * scale), fy(window["client"][1] * scale))
                           for fx in (math.floor, math.ceil) for fy in (math.floor, math.ceil)}
                reader = DieReader(scale)
                x, y, width, height = reader.box

                def shown(corner):
                    return session.output_pixels(corner[0] + x, corner[1] + y, width, height)

                try:
                    wait_until(lambda: any(face_within(reader, shown(c)) == 1 for c in corners), 10,
                               what=f"face 1 without smoothing at scale {scale}")
                except AssertionError as failure:
                    foreign = {c: foreign_pixels(shown(c)) for c in sorted(corners)}
                    raise AssertionError(f"{failure}; at the client area's corners {foreign} of "
                                         f"{width * height} pixels are none of the face's "
                                         "colours") from None


if __name__ == "__main__":
    unittest.main()
