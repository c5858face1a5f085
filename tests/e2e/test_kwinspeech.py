# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What a blind user hears on KDE Plasma's Wayland session: the real program as a Wayland
window under KWin, read by a real screen reader, Orca.

KWin runs on a private X server (kwinwayland.py) with Orca and a silent speech-dispatcher
(speech.py, kwinspeech.py); what Orca speaks is read from its debug log. The program's window
is a Wayland client, which no X tool reaches: its buttons are pressed over AT-SPI with their
"Press" action, as an assistive tool presses them, and the face it shows is read from KWin's
own output.

The expectations are the program's own words only ("Ruvelka", "5 ok", ...), as on X11
(test_speech.py): Orca's words for roles depend on the locales the machine has generated.
"""

import os
import time
import unittest

from kwinspeech import KWinOrcaSession
from kwinwayland import KWinWaylandChecks
from test_speech import (AFTER_STOP, ANNOUNCEMENT_LIMIT, ROLLING_QUIET, SPEECH_TIMEOUT, WORDS,
                         face_words, says_word)
from x11harness import TITLE, blocks, collapse, face_pictures, wait_until

LANG = "cs_CZ.UTF-8"


class KWinSpeechTest(unittest.TestCase):
    SCALE = 1

    # The program's controls over AT-SPI and its die on KWin's output, as the other tests of
    # the KWin session find them.
    application = KWinWaylandChecks.application
    find = KWinWaylandChecks.find
    press = KWinWaylandChecks.press
    die_on_output = KWinWaylandChecks.die_on_output

    @classmethod
    def setUpClass(cls):
        cls.faces = {blocks(picture, cls.SCALE): face for face, picture in face_pictures().items()}

    def test_orca_reads_the_wayland_window(self):
        with KWinOrcaSession(LANG, self.SCALE) as session:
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
                print(f"\nOrca in LANG={LANG} said:\n{said}", flush=True)

    def walk(self):
        """Every step in order, each reported on its own; a failed step ends the walk."""
        steps = [
            ("start-up", self.start_up),
            ("first throw", lambda: self.throw(ROLLING_QUIET)),
            ("second throw", lambda: self.throw(1.5)),
            ("closing", self.close),
        ]
        for name, step in steps:
            done = False
            with self.subTest(step=name):
                step()
                done = True
            if not done:
                return

    def face_on_output(self):
        face, foreign = self.die_on_output(self.program)
        self.assertIn(face, WORDS, f"the die shows no face: {foreign} pixels are none of its "
                                   "colours")
        return face

    # -- the walk ------------------------------------------------------------------------------

    def start_up(self):
        session = self.session
        mark = session.mark()
        self.program = session.launch_accessible()
        window = session.wait_kwin_window(TITLE, self.program.pid)
        self.assertFalse(window["x11"], f"the window went through XWayland: {window}")
        wait_until(lambda: self.die_on_output(self.program)[0] == 1, 10,
                   what="face 1 on KWin's output")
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
            seen.append(self.die_on_output(self.program)[0])
            time.sleep(0.05)
        self.assertNotIn(0, seen, "the die showed something that is no face")
        self.assertGreaterEqual(len(collapse(seen)), 2, f"the die did not roll: {seen}")
        said = session.spoken(mark)
        self.assertEqual(face_words(said), [], f"Orca spoke of a face while the die rolled: "
                                               f"{said}")

        mark = session.mark()
        self.press(self.program, "Stop")
        pressed = time.monotonic()
        session.wait_spoken(lambda said: face_words(said), mark, SPEECH_TIMEOUT,
                            "Orca to speak the throw")
        face = self.face_on_output()
        time.sleep(max(0.0, pressed + AFTER_STOP - time.monotonic()))
        self.assertEqual(self.face_on_output(), face, "the die moved after Stop")
        heard = [(when - pressed, text) for when, text in session.log.speech(mark)
                 if face_words([text])]
        self.assertEqual([word for _, text in heard for word in face_words([text])],
                         [WORDS[face]],
                         f"the die shows {WORDS[face]!r}; Orca said (seconds after Stop, "
                         f"words) {heard}")
        print(f"\nStop: Orca said {heard[0][1]!r} {heard[0][0]:.2f} s after it", flush=True)
        self.assertLessEqual(heard[0][0], ANNOUNCEMENT_LIMIT,
                             f"Orca spoke the throw {heard[0][0]:.2f} s after Stop")

    def close(self):
        """KWin's close ends the program cleanly, with the screen reader still attached."""
        self.session.act(TITLE, self.program.pid, "c.closeWindow();")
        status = self.program.wait_exit(10)
        self.assertEqual(status, 0, f"the program ended with status {status}:\n"
                                    f"{self.program.stderr_text()}")


if __name__ == "__main__":
    unittest.main()
