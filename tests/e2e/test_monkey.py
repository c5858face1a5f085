# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""A bounded monkey on the real program under metacity: random clicks, keys and drags from a
fixed seed. After every action the program is alive (unless Yes or the close box ended it,
with status 0; then it starts again), the die shows exactly one of the six faces, and no
window other than the main window and the question box is on the screen.

RUVELKA_MONKEY_ACTIONS (default 300) and RUVELKA_MONKEY_SEED (default 1) set the run."""

import os
import random
import time
import unittest

from x11harness import CLIENT_SIZE, DIE, KONEC, START, STOP, ProgramTest, wait_until

ACTIONS = int(os.environ.get("RUVELKA_MONKEY_ACTIONS", "300"))
SEED = int(os.environ.get("RUVELKA_MONKEY_SEED", "1"))
KEYS = ["Tab", "shift+Tab", "space", "Return", "Escape", "a", "k", "s", "z"]
QUESTION = "Konec"


class MonkeyTest(ProgramTest):
    WINDOW_MANAGER = True

    def test_monkey(self):
        rng = random.Random(SEED)
        watcher, session = self.watcher, self.session
        program = self.start()
        width, height = session.screen_size()
        restarts = 0
        for step in range(ACTIONS):
            asking = session.find_window(QUESTION, program.pid) is not None
            action = self.act(rng, session, program, width, height)
            time.sleep(0.03)
            where = f"action {step} ({action}), seed {SEED}"
            if "Ruvelka" not in self.titles(session, program):
                # The window has gone: the program is on its way out.
                try:
                    program.wait_exit(timeout=5)
                except AssertionError:
                    self.fail(f"{where}: the window has gone, the program runs on")
            if not program.alive():
                # Only Yes to the question or the close box may end it, and then cleanly.
                self.assertTrue(action == "close" or (asking and action in
                                ("key Return", "key space", "click")), where)
                self.assertEqual(program.wait_exit(), 0, where)
                program = self.start()
                restarts += 1
                continue
            titles = self.titles(session, program)
            self.assertTrue(titles <= {"Ruvelka", QUESTION}, f"{where}: windows {titles}")
            if QUESTION not in titles:
                self.assertIn(watcher.face(program), range(1, 7), f"{where}: no face")
        print(f"monkey: {ACTIONS} actions, seed {SEED}, {restarts} restarts")

    def start(self):
        program = self.start_program()
        self.session.xdotool("windowactivate", "--sync", program.window)
        return program

    def titles(self, session, program):
        """The titles of the program's windows on the screen, once a drag's picture (gone
        when the drag has ended) had a second to go."""
        def now():
            return set(session.windows(program.pid).values())
        try:
            wait_until(lambda: now() <= {"Ruvelka", QUESTION}, 1.0)
        except AssertionError:
            pass
        return now()

    def act(self, rng, session, program, width, height):
        x, y, _, _ = session.geometry(program.window)
        kind = rng.choices(["click", "key", "drag", "close"], weights=[45, 35, 19, 1])[0]
        if kind == "click":
            target = rng.choice([START, STOP, KONEC, DIE, (rng.randrange(CLIENT_SIZE[0]),
                                                           rng.randrange(CLIENT_SIZE[1]))])
            session.xdotool("mousemove", x + target[0], y + target[1], "click", "1")
            session.park_pointer()
            return "click"
        if kind == "key":
            key = rng.choice(KEYS)
            session.xdotool("key", key)
            return f"key {key}"
        if kind == "drag":
            start = rng.choice([DIE, START, (rng.randrange(CLIENT_SIZE[0]), rng.randrange(CLIENT_SIZE[1]))])
            end = (rng.randrange(-100, CLIENT_SIZE[0] + 100), rng.randrange(-100, CLIENT_SIZE[1] + 100))
            session.xdotool("mousemove", x + start[0], y + start[1], "mousedown", "1")
            for i in range(1, 6):
                session.xdotool("mousemove", max(0, min(width - 1, x + start[0] + (end[0] - start[0]) * i // 5)),
                                max(0, min(height - 1, y + start[1] + (end[1] - start[1]) * i // 5)))
                time.sleep(0.01)
            session.xdotool("mouseup", "1")
            session.park_pointer()
            return "drag"
        session.run("wmctrl", "-i", "-c", hex(program.window))
        return "close"


if __name__ == "__main__":
    unittest.main()
