# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program as a screen reader sees it, over AT-SPI. Runs inside dbus-run-session."""

import os
import time
import unittest

import pyatspi

from x11harness import FaceWatcher, XSession, wait_until

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            self.skipTest("needs a session bus: run inside dbus-run-session")
        self.session = XSession().__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.session.start_service(BUS_LAUNCHER, "--launch-immediately")
        time.sleep(0.3)
        self.program = self.session.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.session.park_pointer()
        self.watcher = FaceWatcher()

    def application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def find(self, role, name):
        app = wait_until(self.application, 10, interval=0.1, what="the program on the AT-SPI bus")
        def look():
            for item in descendants(app):
                if item.getRole() == role and item.name == name:
                    return item
            return None
        return wait_until(look, 10, interval=0.1, what=f"{name!r} on the AT-SPI bus")

    def press(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def test_buttons_and_the_die(self):
        start = self.find(pyatspi.ROLE_PUSH_BUTTON, "Start")
        stop = self.find(pyatspi.ROLE_PUSH_BUTTON, "Stop")
        self.find(pyatspi.ROLE_PUSH_BUTTON, "Konec")
        die = self.find(pyatspi.ROLE_IMAGE, "Kostka")
        self.assertEqual(die.description, "1 oko")

        # Stop on a face other than the first, so that the description must have changed.
        for _ in range(5):
            self.press(start)
            wait_until(lambda: self.watcher.face(self.program) != 1, 5, what="the roll")
            self.press(stop)
            time.sleep(0.3)
            face = self.watcher.face(self.program)
            if face != 1:
                break
        self.assertIn(face, range(2, 7))
        words = {1: "1 oko", 2: "2 oka", 3: "3 oka", 4: "4 oka", 5: "5 ok", 6: "6 ok"}
        self.assertEqual(die.description, words[face])
        time.sleep(0.5)
        self.assertEqual(self.watcher.face(self.program), face, "the die moved after Stop")


if __name__ == "__main__":
    unittest.main()
