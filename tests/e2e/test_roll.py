# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program on a real X server, driven with real clicks and keys: the roll."""

import statistics
import time
import unittest

from x11harness import CLIENT_SIZE, DIE, START, STOP, ProgramTest, roll_faces, wait_until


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
        # Each launch throws the sequence of the generator's fixed first state from its start,
        # so both throw the same faces.
        for _ in range(2):
            program = self.start_program()
            program.click(START)
            seen, kept_up = self.watcher.watch(program, 2.0)
            self.assert_follows_generator(seen, kept_up)
            self.session.send_delete(program.window)
            self.assertEqual(program.wait_exit(), 0)

    def test_a_new_face_every_200_ms(self):
        """The period of the running program, seen from outside: the die's changes over 25
        ticks or more, each matched to its tick by the known sequence of faces."""
        ticks = roll_faces(200)
        # The ticks at which the picture changes, and the face it changes to.
        changes = [(t, face) for t, face in enumerate(ticks) if face != ([1] + ticks)[t]]
        program = self.start_program()
        program.click(START)
        seen = []  # (time, face) of each change seen
        shown = 1  # the die before Start
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            face = self.watcher.face(program)
            if face and face != shown:
                shown = face
                seen.append((time.monotonic(), face))
                matched = self._match(seen, changes)
                if matched is None or (matched and matched[-1][0] >= 30):
                    break
            time.sleep(0.004)
        program.click(STOP)
        matched = self._match(seen, changes)
        self.assertTrue(matched and matched[-1][0] >= 25,
                        f"the faces seen do not follow the roll: {[f for _, f in seen]}")
        periods = [(t2 - t1) / (k2 - k1) * 1000
                   for (k1, t1), (k2, t2) in zip(matched, matched[1:])]
        self.assertAlmostEqual(statistics.median(periods), 200, delta=10,
                               msg=f"periods between changes, in ms: {periods}")

    @staticmethod
    def _match(seen, changes):
        """The seen changes matched in order to the ticks of the known changes, as
        (tick, time); None if they do not follow them. The first face after Start is left
        out: its time counts from the click, not from a tick."""
        matched, i = [], 0
        for when, face in seen:
            while i < len(changes) and changes[i][1] != face:
                i += 1
            if i == len(changes):
                return None
            matched.append((changes[i][0], when))
            i += 1
        return matched[1:]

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
