# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program under a real window manager (metacity, which honours the window's hints
and does not centre windows itself): placement, the title bar, closing, dragging, copies."""

import time
import unittest

from x11harness import CLIENT_SIZE, DIE, FACE_SIZE, START, STOP, ProgramTest, wait_until


class WindowManagerTest(ProgramTest):
    WINDOW_MANAGER = True

    def test_centred_with_its_frame(self):
        program = self.start_program()
        left, right, top, bottom = self.session.frame_extents(program.window)
        self.assertGreater(top, 0, "metacity gave the window no title bar")
        x, y, width, height = self.session.geometry(program.window)
        self.assertEqual((width, height), CLIENT_SIZE)
        screen_w, screen_h = self.session.screen_size()
        outer_w, outer_h = width + left + right, height + top + bottom
        # In the middle to the half pixel that a frame of an odd size leaves either way.
        self.assertLessEqual(abs(x - left + outer_w / 2 - screen_w / 2), 0.5, (x, y))
        self.assertLessEqual(abs(y - top + outer_h / 2 - screen_h / 2), 0.5, (x, y))

    def test_goes_up_centred_at_once(self):
        # From the first moment it is on the screen the window stands where it stays.
        program = self.session.launch()
        seen = wait_until(lambda: self.session.find_window("Ruvelka", program.pid), 10,
                          interval=0.001, what="the window")
        first = self.session.geometry(seen)
        program.wait_window()
        left, right, top, bottom = self.session.frame_extents(program.window)
        screen_w, screen_h = self.session.screen_size()
        outer_w, outer_h = CLIENT_SIZE[0] + left + right, CLIENT_SIZE[1] + top + bottom
        final = self.session.geometry(program.window)[:2]
        self.assertEqual(first[:2], final)
        # In the middle to the half pixel that a frame of an odd size leaves either way.
        self.assertLessEqual(abs(final[0] - left + outer_w / 2 - screen_w / 2), 0.5, final)
        self.assertLessEqual(abs(final[1] - top + outer_h / 2 - screen_h / 2), 0.5, final)

    def test_fixed_size_and_close_box_only(self):
        program = self.start_program()
        hints = self.session.normal_hints(program.window)
        self.assertEqual((hints.min_width, hints.min_height), CLIENT_SIZE)
        self.assertEqual((hints.max_width, hints.max_height), CLIENT_SIZE)
        allowed = self.session.atom_names(program.window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.assertIn("_NET_WM_ACTION_MOVE", allowed)
        for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE", "FULLSCREEN"):
            self.assertNotIn(f"_NET_WM_ACTION_{action}", allowed)
        # Asking the manager to maximise or resize it anyway changes nothing.
        self.session.run("wmctrl", "-i", "-r", hex(program.window), "-b", "add,maximized_vert,maximized_horz")
        self.session.run("xdotool", "windowsize", str(program.window), "400", "400")
        time.sleep(0.3)
        self.assertEqual(self.session.geometry(program.window)[2:], CLIENT_SIZE)

    def test_close_box_ends_a_rolling_die(self):
        program = self.start_program()
        program.click(START)
        wait_until(lambda: self.watcher.face(program) != 1, 3, what="a roll")
        self.session.run("wmctrl", "-i", "-c", hex(program.window))
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(program.stderr_text(), "")

    def test_tab_order(self):
        program = self.start_program()
        self.session.xdotool("windowactivate", "--sync", program.window)
        # Space presses the focused button: Start rolls, one Tab on Stop freezes, two more
        # reach the die, which takes no Space, and one more comes back round to Start.
        self.session.xdotool("key", "space")
        wait_until(lambda: self.watcher.face(program) != 1, 3, what="Space on Start to roll")
        self.session.xdotool("key", "Tab", "space")
        time.sleep(0.1)
        frozen = self.watcher.face(program)
        self.assertEqual(set(self.watcher.watch(program, 0.6)[0]), {frozen}, "Tab did not reach Stop")
        self.session.xdotool("key", "Tab", "Tab", "space")  # the die: nothing happens
        self.assertEqual(set(self.watcher.watch(program, 0.6)[0]), {frozen})
        self.session.xdotool("key", "Tab", "space")  # back round to Start
        wait_until(lambda: self.watcher.face(program) != frozen, 3, what="Tab to come back to Start")
        self.assertTrue(program.alive())

    def test_drag_onto_start_changes_nothing(self):
        program = self.start_program()
        before = self.session.geometry(program.window)
        x, y, _, _ = before
        grab = (x + DIE[0], y + DIE[1])
        target = (x + START[0], y + START[1])
        self.session.xdotool("mousemove", *grab)
        self.session.xdotool("mousedown", "1")
        for step in range(1, 11):
            self.session.xdotool("mousemove", grab[0] + (target[0] - grab[0]) * step // 10,
                                 grab[1] + (target[1] - grab[1]) * step // 10)
            time.sleep(0.02)
        # The drag shows the face under the pointer, where it was grabbed: the picture's
        # top-left is 2 pixels (the frame) inside the view, the grab at the view's centre.
        offset = (DIE[0] - 72 - 2, DIE[1] - 56 - 2)
        wait_until(lambda: self.session.pixels(None, target[0] - offset[0], target[1] - offset[1],
                                               FACE_SIZE, FACE_SIZE) == self.watcher.pictures[1],
                   3, what="the dragged face under the pointer")
        self.session.xdotool("mouseup", "1")
        self.session.park_pointer()
        seen, _ = self.watcher.watch(program, 0.8)
        self.assertEqual(set(seen), {1}, "releasing over Start pressed it")
        self.assertEqual(self.session.geometry(program.window), before)
        self.assertTrue(program.alive())

    def test_two_copies_roll_on_their_own(self):
        first = self.start_program()
        second = self.start_program()
        self.assertNotEqual(first.window, second.window)
        # Side by side: both open centred, so move the second one aside.
        self.session.xdotool("windowmove", second.window, 100, 100)
        wait_until(lambda: self.session.geometry(second.window)[:2] != self.session.geometry(first.window)[:2],
                   3, what="the second window to move")
        self.session.park_pointer()
        time.sleep(0.2)

        first.click(START)
        seen_first, kept_up = self.watcher.watch(first, 1.5)
        self.assertEqual(self.watcher.face(second), 1, "Start in one copy rolled the other")

        second.click(START)
        seen_second, kept_up_second = self.watcher.watch(second, 1.5)
        first.click(STOP)
        frozen = self.watcher.face(first)
        still, _ = self.watcher.watch(first, 0.6)
        self.assertEqual(set(still), {frozen})
        self.assertTrue(len(set(self.watcher.watch(second, 1.0)[0])) > 1, "Stop in one copy stopped the other")
        # Each copy throws the program's own sequence from its start.
        self.assert_follows_generator(seen_first, kept_up)
        self.assert_follows_generator(seen_second, kept_up_second)


if __name__ == "__main__":
    unittest.main()
