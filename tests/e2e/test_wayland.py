# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on a Wayland desktop (headless weston with XWayland): it runs as an X11
window through XWayland, centred, fixed in size and with a close box only."""

import unittest

from x11harness import CLIENT_SIZE, WestonSession, locate_face, wait_until

# Bits of _MOTIF_WM_HINTS: flags, functions, decorations.
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x2, 0x8, 0x10, 0x20
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40
# The die's picture inside the client area.
PICTURE = (74, 58)


class WaylandDesktopTest(unittest.TestCase):
    def test_x11_window_centred_with_close_box_only(self):
        with WestonSession() as session:
            session.wait_desktop()
            program = session.start()
            wid = program.window  # found on XWayland's X server: an X11 window
            self.assertIn("WAYLAND_DISPLAY", session.env)

            hints = session.normal_hints(wid)
            self.assertEqual((hints.min_width, hints.min_height), CLIENT_SIZE)
            self.assertEqual((hints.max_width, hints.max_height), CLIENT_SIZE)
            width, height = session.screen_size()
            # The program asks for the middle of the screen, once...
            self.assertEqual(session.requested_position(wid),
                             ((width - CLIENT_SIZE[0]) // 2, (height - CLIENT_SIZE[1]) // 2))
            motif = session.motif_hints(wid)
            self.assertIsNotNone(motif)
            functions, decorations = motif[1], motif[2]
            self.assertTrue(functions & MWM_FUNC_CLOSE)
            self.assertFalse(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE))
            self.assertFalse(decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE))

            # ...and weston shows it there, near enough. weston takes no notice of a window's
            # gravity: it puts the corner of its own frame where the window's corner was asked
            # for, and tells X clients of that frame only once the window is mapped (weston 14;
            # weston 10 not at all), so the window may lie off by up to the frame's size.
            where = wait_until(lambda: locate_face(session.screenshot_file(), 1), 10,
                               interval=0.2, what="the die on weston's output")
            centre = (where[0] - PICTURE[0] + CLIENT_SIZE[0] / 2,
                      where[1] - PICTURE[1] + CLIENT_SIZE[1] / 2)
            self.assertLessEqual(abs(centre[0] - width / 2), 32, where)
            self.assertLessEqual(abs(centre[1] - height / 2), 32, where)
            self.assertTrue(program.alive())

    def test_wayland_window_without_xwayland(self):
        with WestonSession(xwayland=False) as session:
            program = session.launch()
            self.assertNotIn("DISPLAY", session.env)
            wait_until(lambda: locate_face(session.screenshot_file(), 1), 15, interval=0.2,
                       what="the die on weston's output, through Wayland")
            self.assertTrue(program.alive())
            # X11 came first and failed: that is no news to the user.
            self.assertEqual(program.stderr_text(), "")


if __name__ == "__main__":
    unittest.main()
