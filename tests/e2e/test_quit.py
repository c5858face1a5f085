# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The quit question of the real program, under metacity, answered with real keys."""

import time
import unittest

from x11harness import KONEC, START, ProgramTest, wait_until


class QuitQuestionTest(ProgramTest):
    WINDOW_MANAGER = True

    def setUp(self):
        super().setUp()
        self.program = self.start_program()

    def ask(self):
        """Clicks Konec; the question's window id, moved off the die so that both show."""
        self.program.click(KONEC)
        box = wait_until(lambda: self.session.find_window("Konec", self.program.pid), 5,
                         what="the question")
        wait_until(lambda: self.session.frame_extents(box) is not None, 5, what="the question framed")
        self.session.xdotool("windowmove", box, 0, 0)
        wait_until(lambda: self.session.geometry(box)[1] < 100, 3, what="the question to move aside")
        self.session.xdotool("windowactivate", "--sync", box)
        return box

    def rolling(self, seconds=0.8):
        return len(set(self.watcher.watch(self.program, seconds)[0])) > 1

    def test_question_is_a_modal_box_of_the_window(self):
        box = self.ask()
        self.assertEqual(self.session.transient_for(box), self.program.window)
        self.assertIn("_NET_WM_STATE_MODAL", self.session.atom_names(box, "_NET_WM_STATE"))
        # The window behind it takes no click while it is open.
        self.program.click(START)
        self.session.xdotool("windowactivate", "--sync", box)
        self.session.xdotool("key", "Escape")
        wait_until(lambda: self.session.find_window("Konec", self.program.pid) is None, 5,
                   what="Escape to close the question")
        self.assertFalse(self.rolling(), "Start was pressed through the question")
        self.assertEqual(self.watcher.face(self.program), 1)
        self.assertTrue(self.program.alive())

    def test_escape_while_rolling_goes_on_rolling(self):
        self.program.click(START)
        self.assertTrue(self.rolling())
        self.ask()
        self.session.xdotool("key", "Escape")
        wait_until(lambda: self.session.find_window("Konec", self.program.pid) is None, 5,
                   what="Escape to close the question")
        self.assertTrue(self.program.alive())
        self.assertTrue(self.rolling(), "the roll stopped after No")

    def test_return_while_rolling_ends_at_once(self):
        self.program.click(START)
        self.ask()
        # Answer just after a tick, so that the next one is due long after the answer is in.
        before = self.watcher.face(self.program)
        wait_until(lambda: self.watcher.face(self.program) != before, 5, interval=0.002,
                   what="a tick while asking")
        self.session.xdotool("key", "Return")
        answered = time.monotonic()
        shown = set()
        while self.program.alive() and time.monotonic() - answered < 5:
            try:
                shown.add(self.watcher.face(self.program))
            except Exception:
                break  # the window is gone
            time.sleep(0.005)
        self.assertEqual(self.program.wait_exit(), 0)
        self.assertLess(time.monotonic() - answered, 2)
        self.assertLessEqual(len(shown - {0}), 1, f"the die changed after Yes: {shown}")
        self.assertEqual(self.program.stderr_text(), "")


if __name__ == "__main__":
    unittest.main()
