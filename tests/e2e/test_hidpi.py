# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on a screen with more device pixels to the pixel (QT_SCALE_FACTOR): the
layout scales as a whole and the die stays sharp, on the window and in the drag."""

import math
import time
import unittest

from x11harness import (CLIENT_SIZE, DIE, FACE_COLOURS, FACE_SIZE, XSession, blocks, face_pictures,
                        wait_until)

FACES = face_pictures()


def colours(pixels):
    return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}




class HiDpiTest(unittest.TestCase):
    def start(self, session, ratio):
        program = session.start(env={"QT_SCALE_FACTOR": str(ratio)})
        session.park_pointer()
        rect = self.picture_rect(ratio)
        wait_until(lambda: colours(session.pixels(program.window, *rect)) == FACE_COLOURS, 5,
                   what="the die on the screen")
        return program

    def picture_rect(self, ratio):
        """The device pixels wholly inside the die's picture (logical 74, 58; 61 x 61)."""
        x0, y0 = math.ceil(74 * ratio), math.ceil(58 * ratio)
        x1, y1 = math.floor((74 + FACE_SIZE) * ratio), math.floor((58 + FACE_SIZE) * ratio)
        return x0, y0, x1 - x0, y1 - y0

    def test_whole_ratios_show_exact_blocks(self):
        for ratio in (2, 3):
            with self.subTest(ratio=ratio), XSession() as session:
                program = self.start(session, ratio)
                self.assertEqual(session.geometry(program.window)[2:],
                                 (CLIENT_SIZE[0] * ratio, CLIENT_SIZE[1] * ratio))
                expected = blocks(FACES[1], ratio)
                rect = self.picture_rect(ratio)
                wait_until(lambda: program.session.pixels(program.window, *rect) == expected, 5,
                           what=f"face 1 in {ratio} x {ratio} blocks")

    def test_fractional_ratio_keeps_the_three_colours(self):
        with XSession() as session:
            program = self.start(session, 1.5)
            self.assertEqual(session.geometry(program.window)[2:], (320, 261))
            rect = self.picture_rect(1.5)
            wait_until(lambda: colours(session.pixels(program.window, *rect)) == FACE_COLOURS, 5,
                       what="only the face's colours on the die")

    def test_drag_feedback_is_sharp(self):
        ratio = 2
        with XSession(wm=True) as session:
            program = self.start(session, ratio)
            x, y, _, _ = session.geometry(program.window)
            grab = (x + DIE[0] * ratio, y + DIE[1] * ratio)
            session.xdotool("mousemove", *grab)
            session.xdotool("mousedown", "1")
            for step in range(1, 8):
                session.xdotool("mousemove", grab[0] - 20 * step, grab[1] + 16 * step)
                time.sleep(0.02)
            pointer = (grab[0] - 140, grab[1] + 112)
            # Grabbed at the view's centre: 30 picture pixels right and below its corner. The
            # window may stand at an odd device pixel, half a logical one, so allow a pixel.
            corner = (pointer[0] - 30 * ratio, pointer[1] - 30 * ratio)
            expected = blocks(FACES[1], ratio)
            side = FACE_SIZE * ratio

            def sharp_face_near_pointer():
                return any(session.pixels(None, corner[0] + dx, corner[1] + dy, side, side) == expected
                           for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            try:
                wait_until(sharp_face_near_pointer, 3,
                           what="the dragged face in 2 x 2 blocks under the pointer")
            finally:
                session.xdotool("mouseup", "1")
            self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
