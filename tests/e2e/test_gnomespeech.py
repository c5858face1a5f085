# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What a blind user hears on GNOME's Wayland session with fractional scaling: the real program
read by a real screen reader, Orca, on mutter at 150 %.

There the program is a Wayland window where Qt can draw it so (Qt 6.8; test_gnomescaled.py), and
goes through XWayland with Qt 6.4, where the session is at 100 % so that the die can be read
from mutter's output whole: Orca must say the same either way. mutter runs headless with GNOME's
settings portal (mutterwayland.py), Orca with a silent speech-dispatcher (speech.py); what Orca
speaks is read from its debug log. The buttons are pressed over AT-SPI with their "Press"
action, as an assistive tool presses them, and the face is read from mutter's own output.

The expectations are the program's own words only ("Ruvelka", "5 ok", "Opravdu chceš
skončit?"), as on X11 (test_speech.py).
"""

import os
import time
import unittest

from kwinwayland import KWinWaylandChecks
from mutterwayland import FaceReader, MutterScaledWayland
from speech import OrcaSession
from test_gnomescaled import QT_DRAWS_FRACTIONAL
from test_speech import (AFTER_STOP, ANNOUNCEMENT_LIMIT, QUESTION, ROLLING_QUIET, SPEECH_TIMEOUT,
                         WORDS, face_words, says_word)
from x11harness import TITLE, collapse, stop_process, wait_until

LANG = "cs_CZ.UTF-8"
SCALE = 1.5 if QT_DRAWS_FRACTIONAL else 1


class MutterOrcaSession(MutterScaledWayland):
    """mutter's Wayland session at a scale with GNOME's portal, in the given language, with
    Orca and an AT-SPI bus."""

    def __init__(self, lang, scale):
        super().__init__(scale, portal=True)
        self.lang = lang
        self.orca = None
        self.log = None

    # Orca and its speech are started and listened to exactly as on X11.
    _start_speech = OrcaSession._start_speech
    _start_orca = OrcaSession._start_orca
    _launch_orca = OrcaSession._launch_orca
    _owner_pid = OrcaSession._owner_pid
    _start_accessibility_bus = OrcaSession._start_accessibility_bus
    mark = OrcaSession.mark
    spoken = OrcaSession.spoken
    wait_spoken = OrcaSession.wait_spoken

    def _start_bus(self):
        # mutter, XWayland and everything the bus starts speak the session's language.
        self.env["LANG"] = self.lang
        if "LOCPATH" in os.environ:
            self.env["LOCPATH"] = os.environ["LOCPATH"]
        super()._start_bus()
        self._start_accessibility_bus()

    def _start(self):
        super()._start()  # the bus, the AT-SPI bus, mutter with XWayland, the portal
        self._start_speech()
        self._start_orca()

    def log_tail(self, lines=30):
        orca = [line for _, line in self.log.since()][-lines:] if self.log else []
        return super().log_tail(lines) + "\n--- orca\n" + "\n".join(orca)

    def __exit__(self, *exc):
        try:
            if self.orca is not None:
                stop_process(self.orca, timeout=5)
            super().__exit__(*exc)
        finally:
            if self.log is not None:
                self.log.close()
        return False


class GnomeSpeechTest(unittest.TestCase):
    application = KWinWaylandChecks.application
    find = KWinWaylandChecks.find
    press = KWinWaylandChecks.press

    def test_orca_reads_the_window(self):
        self.reader = FaceReader(SCALE)
        with MutterOrcaSession(LANG, SCALE) as session:
            self.session = session
            saved = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
            # The AT-SPI library of this process keeps to the first bus it finds: this one.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
            try:
                import pyatspi
                self.atspi = pyatspi
                self.walk()
            finally:
                if saved is None:
                    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
                else:
                    os.environ["DBUS_SESSION_BUS_ADDRESS"] = saved
                said = "\n".join(f"  {text}" for text in session.spoken())
                print(f"\nOrca in LANG={LANG} at {SCALE:.0%} said:\n{said}", flush=True)

    def walk(self):
        """Every step in order, each reported on its own; a failed step ends the walk."""
        steps = [
            ("start-up", self.start_up),
            ("first throw", lambda: self.throw(ROLLING_QUIET)),
            ("second throw", lambda: self.throw(1.5)),
            ("the quit question", self.quit),
        ]
        for name, step in steps:
            done = False
            with self.subTest(step=name):
                step()
                done = True
            if not done:
                return

    def face(self):
        """The face on mutter's output now, or 0 where the die shows no face whole."""
        return self.reader.read(self.session.screenshot())[0]

    def start_up(self):
        session = self.session
        mark = session.mark()
        self.program = session.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        wait_until(lambda: self.face() == 1, 20, interval=0.3, what="face 1 on mutter's output")
        on_x11 = session.find_window(TITLE, self.program.pid) is not None
        self.assertEqual(on_x11, not QT_DRAWS_FRACTIONAL,
                         "the route: through XWayland" if on_x11 else "the route: Wayland")
        session.wait_spoken(says_word(TITLE), mark, SPEECH_TIMEOUT, "Orca to name the window")
        self.assertEqual(face_words(session.spoken(mark)), [],
                         f"Orca spoke of a face at start-up: {session.spoken(mark)}")

    def throw(self, rolling):
        """Start, `rolling` seconds, then Stop: Orca says nothing of a face while the die
        rolls, and the face the die stops on exactly once, at once."""
        session = self.session
        mark = session.mark()
        self.press(self.program, "Start")
        seen = []
        end = time.monotonic() + rolling
        while time.monotonic() < end:
            seen.append(self.face())
        self.assertGreaterEqual(len(collapse([f for f in seen if f])), 2,
                                f"the die did not roll: {seen}")
        said = session.spoken(mark)
        self.assertEqual(face_words(said), [],
                         f"Orca spoke of a face while the die rolled: {said}")

        mark = session.mark()
        self.press(self.program, "Stop")
        pressed = time.monotonic()
        session.wait_spoken(lambda said: face_words(said), mark, SPEECH_TIMEOUT,
                            "Orca to speak the throw")
        time.sleep(max(0.0, pressed + AFTER_STOP - time.monotonic()))
        face = self.face()
        self.assertIn(face, WORDS, "the die shows no face whole after Stop")
        heard = [(when - pressed, text) for when, text in session.log.speech(mark)
                 if face_words([text])]
        self.assertEqual([word for _, text in heard for word in face_words([text])],
                         [WORDS[face]],
                         f"the die shows {WORDS[face]!r}; Orca said (seconds after Stop, "
                         f"words) {heard}")
        print(f"\nStop: Orca said {heard[0][1]!r} {heard[0][0]:.2f} s after it", flush=True)
        self.assertLessEqual(heard[0][0], ANNOUNCEMENT_LIMIT,
                             f"Orca spoke the throw {heard[0][0]:.2f} s after Stop")

    def quit(self):
        """Konec: Orca reads the question; Ano ends the program cleanly."""
        session = self.session
        mark = session.mark()
        self.press(self.program, "Konec")
        session.wait_spoken(says_word(QUESTION), mark, SPEECH_TIMEOUT,
                            "Orca to read the quit question")
        dialog = self.find(self.program, self.atspi.ROLE_ALERT, "Konec")
        self.press(self.program, "Ano", dialog)
        status = self.program.wait_exit(10)
        self.assertEqual(status, 0, f"the program ended with status {status}:\n"
                                    f"{self.program.stderr_text()}")


if __name__ == "__main__":
    unittest.main()
