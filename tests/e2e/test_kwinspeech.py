# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What a blind user hears on KDE Plasma's Wayland session: the real program as a Wayland
window under KWin, read by a real screen reader, Orca.

KWin runs nested on a private X server (kwinwayland.py) with Orca and a silent
speech-dispatcher (waylandspeech.py); what Orca speaks is read from its debug log. The buttons
are pressed over AT-SPI, and the face is read from KWin's own output (waylandspeech.OrcaWalk);
the walk ends with the quit question, answered No, and KWin's close.
"""

import unittest

from kwinwayland import KWinWaylandChecks
from test_speech import SPEECH_TIMEOUT, YES, face_words, says_word, wait_question_read
from waylandspeech import KWinOrcaSession, OrcaWalk
from x11harness import TITLE, blocks, face_pictures, wait_until

LANG = "cs_CZ.UTF-8"


class KWinSpeechTest(OrcaWalk, unittest.TestCase):
    SCALE = 1

    # The die on KWin's output, as the other tests of the KWin session find it.
    die_on_output = KWinWaylandChecks.die_on_output

    @classmethod
    def setUpClass(cls):
        cls.faces = {blocks(picture, cls.SCALE): face for face, picture in face_pictures().items()}

    def test_orca_reads_the_wayland_window(self):
        with KWinOrcaSession(LANG, self.SCALE) as session:
            self.listen(session, f"Orca in LANG={LANG}")

    def face_now(self):
        return self.die_on_output(self.program)[0]

    def start_up(self):
        session = self.session
        mark = session.mark()
        self.program = session.launch_accessible()
        window = session.wait_kwin_window(TITLE, self.program.pid)
        self.assertFalse(window["x11"], f"the window went through XWayland: {window}")
        wait_until(lambda: self.face_now() == 1, 10, what="face 1 on KWin's output")
        session.wait_spoken(says_word(TITLE), mark, SPEECH_TIMEOUT, "Orca to name the window")
        self.assertEqual(face_words(session.spoken(mark)), [],
                         f"Orca spoke of a face at start-up: {session.spoken(mark)}")

    def end(self):
        """Konec: Orca reads the question; Ne keeps the program, and KWin's close ends it
        cleanly, with the screen reader still attached."""
        session = self.session
        mark = session.mark()
        self.press(self.program, "Konec")
        wait_question_read(session, mark, YES[LANG])
        dialog = self.find(self.program, self.atspi.ROLE_ALERT, "Konec")
        self.press(self.program, "Ne", dialog)
        wait_until(lambda: session.kwin_window("Konec", self.program.pid) is None, 10,
                   interval=0.2, what="Ne to close the question")
        self.assertTrue(self.program.alive(), "the program ended on Ne")
        self.session.act(TITLE, self.program.pid, "c.closeWindow();")
        status = self.program.wait_exit(10)
        self.assertEqual(status, 0, f"the program ended with status {status}:\n"
                                    f"{self.program.stderr_text()}")


if __name__ == "__main__":
    unittest.main()
