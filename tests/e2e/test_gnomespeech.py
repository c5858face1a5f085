# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What a blind user hears on GNOME's Wayland session with fractional scaling: the real program
read by a real screen reader, Orca, on mutter at 150 %.

There the program is a Wayland window where Qt can draw it so (Qt 6.8; test_gnomescaled.py),
and goes through XWayland with Qt 6.4, where the session is at 100 % so that the die can be read
from mutter's output whole: Orca must say the same either way. mutter runs headless with GNOME's
settings portal (mutterwayland.py), Orca with a silent speech-dispatcher (waylandspeech.py);
what Orca speaks is read from its debug log. The buttons are pressed over AT-SPI, and the face
is read from mutter's own output (waylandspeech.OrcaWalk); the walk ends with the quit question.
"""

import unittest

from mutterwayland import FaceReader
from test_gnomescaled import QT_DRAWS_FRACTIONAL
from test_speech import QUESTION, SPEECH_TIMEOUT, face_words, says_word
from waylandspeech import MutterOrcaSession, OrcaWalk
from x11harness import TITLE, wait_until

LANG = "cs_CZ.UTF-8"
SCALE = 1.5 if QT_DRAWS_FRACTIONAL else 1


class GnomeSpeechTest(OrcaWalk, unittest.TestCase):
    def test_orca_reads_the_window(self):
        self.reader = FaceReader(SCALE)
        with MutterOrcaSession(LANG, SCALE) as session:
            self.listen(session, f"Orca in LANG={LANG} at {SCALE:.0%}")

    def face_now(self):
        return self.reader.read(self.session.screenshot())[0]

    def start_up(self):
        session = self.session
        mark = session.mark()
        self.program = session.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        wait_until(lambda: self.face_now() == 1, 20, interval=0.3,
                   what="face 1 on mutter's output")
        on_x11 = session.find_window(TITLE, self.program.pid) is not None
        self.assertEqual(on_x11, not QT_DRAWS_FRACTIONAL,
                         "the route: through XWayland" if on_x11 else "the route: Wayland")
        session.wait_spoken(says_word(TITLE), mark, SPEECH_TIMEOUT, "Orca to name the window")
        self.assertEqual(face_words(session.spoken(mark)), [],
                         f"Orca spoke of a face at start-up: {session.spoken(mark)}")

    def end(self):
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
