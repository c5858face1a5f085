# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on a real X server, driven with real clicks and keys: the roll."""

import time
import unittest

from x11harness import (CLIENT_SIZE, DIE, START, STOP, ProgramTest, collapse, is_prefix,
                        wait_until)


class RollTest(ProgramTest):
    def test_start_rolls_and_stop_freezes(self):
        program = self.start_program()
        seen, _ = self.watcher.watch(program, 0.6)
        self.assertEqual(set(seen), {1}, "the die moved before Start")

        program.click(START)
        seen, kept_up = self.watcher.watch(program, 2.5)
        self.assert_follows_generator(seen, kept_up)

        program.click(STOP)
        time.sleep(0.05)
        result = self.watcher.face(program)
        self.assertIn(result, range(1, 7))
        seen, _ = self.watcher.watch(program, 1.0)
        self.assertEqual(set(seen), {result}, "the die moved after Stop")
        self.assertTrue(program.alive())

    def test_two_launches_throw_the_same_faces(self):
        runs = []
        for _ in range(2):
            program = self.start_program()
            program.click(START)
            seen, kept_up = self.watcher.watch(program, 2.0)
            self.assert_follows_generator(seen, kept_up)
            runs.append(collapse(seen))
            self.session.send_delete(program.window)
            self.assertEqual(program.wait_exit(), 0)
        common = min(len(run) for run in runs)
        if all(is_prefix(run, self.EXPECTED) for run in runs):
            self.assertEqual(runs[0][:common], runs[1][:common])

    def test_keyboard(self):
        program = self.start_program()
        # No window manager here: focus follows the pointer into the window.
        self.session.xdotool("mousemove", "--window", program.window, 1, CLIENT_SIZE[1] - 1)
        self.session.xdotool("key", "space")  # Start has the focus
        wait_until(lambda: len(set(self.watcher.watch(program, 0.5)[0])) > 1, 5,
                   what="the die to roll after Space on Start")
        self.session.xdotool("key", "Tab", "space")  # Stop
        time.sleep(0.1)
        result = self.watcher.face(program)
        seen, _ = self.watcher.watch(program, 0.8)
        self.assertEqual(set(seen), {result})

    def test_arguments_change_nothing(self):
        for args in (["-platform", "offscreen"], ["--help"], ["-geometry", "50x50+0+0"],
                     ["-style", "windows", "-reverse"]):
            with self.subTest(args=args):
                program = self.start_program(args)
                x, y, width, height = self.session.geometry(program.window)
                self.assertEqual((width, height), CLIENT_SIZE)
                screen_w, screen_h = self.session.screen_size()
                self.assertEqual((x, y), ((screen_w - width) // 2, (screen_h - height) // 2))
                self.session.send_delete(program.window)
                self.assertEqual(program.wait_exit(), 0)

    def test_close_request_ends_a_rolling_die(self):
        program = self.start_program()
        program.click(START)
        wait_until(lambda: self.watcher.face(program) != 1 or None, 3, what="a roll")
        self.session.send_delete(program.window)
        self.assertEqual(program.wait_exit(), 0)

    def test_drag_off_the_window_changes_nothing(self):
        program = self.start_program()
        x, y, _, _ = self.session.geometry(program.window)
        before = self.session.geometry(program.window)
        self.session.xdotool("mousemove", x + DIE[0], y + DIE[1])
        self.session.xdotool("mousedown", "1")
        for step in range(1, 11):
            self.session.xdotool("mousemove", x + DIE[0] + 40 * step, y + DIE[1] + 10 * step)
            time.sleep(0.02)
        self.session.xdotool("mouseup", "1")
        self.session.park_pointer()
        seen, _ = self.watcher.watch(program, 0.8)
        self.assertEqual(set(seen), {1})
        self.assertEqual(self.session.geometry(program.window), before)
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
