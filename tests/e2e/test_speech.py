# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What a blind user hears: the real program read by a real screen reader, Orca.

Orca runs on a private X server under metacity, with its own session bus, AT-SPI bus and a
speech-dispatcher that makes no sound (see speech.py); what Orca speaks is read from its debug
log. The program is driven with real keys, and the face it shows is read from its pixels. The
whole walk runs once for each language in LANGUAGES, one after the other in one process: Orca
runs only once for a user on the whole machine, and each session first waits (bounded) for
any other Orca to end, or skips.

The expectations are the program's own words only ("Start", "Kostka", "5 ok", ...): Orca's
words for roles and keys ("tlačítko", "button") follow the session's locale, which the test
takes from the build's own compiled locales (LOCPATH) where CTest runs it, and from the
machine's otherwise; the test passes either way.
"""

import re
import time
import unittest

from speech import OrcaSession
from x11harness import FaceWatcher, collapse, wait_until

# The session's language: Orca's, and the program's (whose own words are Czech in any).
LANGUAGES = ("cs_CZ.UTF-8", "C.UTF-8")

WORDS = {1: "1 oko", 2: "2 oka", 3: "3 oka", 4: "4 oka", 5: "5 ok", 6: "6 ok"}
# Any number of pips with any ending ("5 oka" is as wrong as "4 oka" for five pips).
FACE_WORDS = re.compile(r"(?<!\w)([0-9]+) (o[kč]\w*)")
QUESTION = "Opravdu chceš skončit?"
# The question's Yes, its default button, in the session's language (Qt's Czech translation).
YES = {"cs_CZ.UTF-8": "Ano", "C.UTF-8": "Yes"}

# What Qt writes of the world rather than of the program. Qt 6.8 tells of a locale that the
# machine has not generated (Qt 6.4 says nothing). Qt's AT-SPI bridge warns whenever the screen
# reader asks after an object that is gone (Orca 48 does so for every part of the quit question
# once the box has closed), of an event it does not know (Orca 48 listens for "window:destroy")
# and of text events for parts it has no interface for (Qt 6.8), and of a call it does not
# answer (Orca 51's AT-SPI library asks the application for a bus of its own, which Qt 6.11
# does not offer); and Qt 6.4's when the screen reader has not answered within 100 ms whether
# it takes a key, as on a busy machine: Qt then hands the key on to the program all the same.
MISSING_LOCALE = re.compile(
    r'Detected locale "[^"\n]*" with character encoding "[^"\n]*", which is not UTF-8\.\n'
    r'Qt depends on a UTF-8 locale, and has switched to "[^"\n]*" instead\.\n'
    r'If this causes problems, reconfigure your locale\. See the locale\(1\) manual\n'
    r'for more information\.\n')
ATSPI_CHATTER = re.compile(
    r'(?m)^(qt\.accessibility\.atspi: (Could not find accessible on path: "[^"\n]*"'
    r'|Subscription string not handled: "[^"\n]*"'
    r'|Received text event for invalid interface\.'
    r'|AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress" '
    r'"[^"\n]*")'
    r'|QSpiApplication::keyEventError  "org\.freedesktop\.DBus\.Error\.NoReply" "[^"\n]*")\n')

# Generous bounds: Orca and the program share two cores with everything else on the machine.
SPEECH_TIMEOUT = 10
ANNOUNCEMENT_LIMIT = 1.0  # the throw is spoken within this long of Stop
AFTER_STOP = 2.5  # and nothing more of a face is said this long after it
ROLLING_QUIET = 3.0  # how long the die rolls in silence


def face_words(utterances):
    """Every mention of a number of pips, in order, as it was said: ["5 ok", ...]."""
    return [f"{m.group(1)} {m.group(2)}" for text in utterances for m in FACE_WORDS.finditer(text)]


def says_word(word):
    """A predicate: some utterance has `word` as a word of its own."""
    pattern = re.compile(rf"(?<!\w){re.escape(word)}(?!\w)")
    return lambda utterances: any(pattern.search(text) for text in utterances)


def plain(text):
    return " ".join(text.split())


def wait_question_read(session, mark, yes):
    """Waits until Orca has read the quit question that went up after `mark`: its title, its
    words and the button that has the focus, `yes`; each is waited for on its own, so that a
    failure names what was not said."""
    for what, heard in (("the question's words", lambda said: any(QUESTION in plain(text)
                                                                  for text in said)),
                        ("the question's title", says_word("Konec")),
                        (f"the focused button {yes!r}", says_word(yes))):
        session.wait_spoken(heard, mark, SPEECH_TIMEOUT, f"Orca to read {what}")


class Walk:
    """One session's walk through the program, key by key, in one language."""

    def __init__(self, test, session):
        self.test = test
        self.session = session
        self.watcher = test.watcher
        self.program = None

    def key(self, name):
        """Presses a key; the log's mark just before it and the time the key was sent."""
        mark = self.session.mark()
        self.session.xdotool("key", name)
        return mark, time.monotonic()

    def focus(self, key, word):
        """Moves the focus with `key` and waits until Orca names the control it lands on."""
        mark, _ = self.key(key)
        self.session.wait_spoken(says_word(word), mark, SPEECH_TIMEOUT,
                                 f"Orca to speak {word!r} after {key}")
        return mark

    def face_on_screen(self):
        face = self.watcher.face(self.program)
        self.test.assertIn(face, WORDS, "the die shows no face")
        return face

    # -- the walk --------------------------------------------------------------------------

    def run(self):
        """Every step in order, each reported on its own; a failed step ends the walk, for
        the steps after it start from where it should have left the program."""
        steps = [
            ("start-up", self.start_up),
            ("Tab to the die", self.tab_to_the_die),
            ("Tab to Start", lambda: self.focus("Tab", "Start")),
            ("first throw", lambda: self.throw(ROLLING_QUIET)),
            ("Stop at rest", self.stop_at_rest),
            ("second throw", self.second_throw),
            ("Konec, then Escape", self.konec),
            ("closing", self.close),
        ]
        for name, step in steps:
            done = False
            with self.test.subTest(LANG=self.session.lang, step=name):
                step()
                done = True
            if not done:
                return

    def start_up(self):
        mark = self.session.mark()
        self.program = self.session.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.program.wait_window()
        self.session.park_pointer()
        wait_until(lambda: self.watcher.face(self.program) == 1, 5, what="face 1 on the screen")
        named = says_word("Ruvelka"), says_word("Start")
        self.session.wait_spoken(lambda said: all(name(said) for name in named), mark,
                                 SPEECH_TIMEOUT, "Orca to name the window and Start")
        # The keys go to the window that has the focus: make sure it is this one.
        self.session.xdotool("windowactivate", "--sync", self.program.window)

    def tab_to_the_die(self):
        self.focus("Tab", "Stop")
        self.focus("Tab", "Konec")
        mark = self.focus("Tab", "Kostka")
        # The picture's words come after the die's name: give them their own moment.
        self.session.wait_spoken(lambda said: face_words(said), mark, SPEECH_TIMEOUT,
                                 "Orca to speak the die's face")
        said = self.session.spoken(mark)
        self.test.assertEqual(self.face_on_screen(), 1)
        self.test.assertEqual(face_words(said), ["1 oko"], f"Orca said {said}")

    def throw(self, rolling):
        """Start (Space on Start), `rolling` seconds, then Stop (Tab to Stop, Space): Orca
        says nothing of a face while the die rolls, and the face the die stops on exactly
        once, at once."""
        mark, _ = self.key("space")
        seen, _ = self.watcher.watch(self.program, rolling)
        # A die may well show one face for several ticks running: that it changes at all is
        # what tells that it rolls.
        self.test.assertNotIn(0, seen, "the die showed something that is no face")
        self.test.assertGreaterEqual(len(collapse(seen)), 2, f"the die did not roll: {seen}")
        self.focus("Tab", "Stop")
        said = self.session.spoken(mark)
        self.test.assertEqual(face_words(said), [],
                              f"Orca spoke of a face while the die rolled: {said}")

        mark, pressed = self.key("space")
        self.session.wait_spoken(lambda said: face_words(said), mark, SPEECH_TIMEOUT,
                                 "Orca to speak the throw")
        face = self.face_on_screen()
        time.sleep(max(0.0, pressed + AFTER_STOP - time.monotonic()))
        self.test.assertEqual(self.watcher.face(self.program), face, "the die moved after Stop")
        heard = [(when - pressed, text) for when, text in self.session.log.speech(mark)
                 if face_words([text])]
        self.test.assertEqual([word for _, text in heard for word in face_words([text])],
                              [WORDS[face]],
                              f"the die shows {WORDS[face]!r}; Orca said (seconds after Stop, "
                              f"words) {heard}")
        self.test.assertLessEqual(heard[0][0], ANNOUNCEMENT_LIMIT,
                                  f"Orca spoke the throw {heard[0][0]:.2f} s after Stop")

    def stop_at_rest(self):
        """Stop once more, on the die at rest: no throw, and nothing of a face is said."""
        face = self.face_on_screen()
        mark, pressed = self.key("space")
        time.sleep(max(0.0, pressed + AFTER_STOP - time.monotonic()))
        said = self.session.spoken(mark)
        self.test.assertEqual(face_words(said), [], f"Orca said {said}")
        self.test.assertEqual(self.face_on_screen(), face, "the die moved on Stop at rest")

    def second_throw(self):
        """Another throw, from Stop back to Start: the second is spoken as the first was."""
        self.focus("shift+Tab", "Start")
        self.throw(1.5)

    def konec(self):
        """Konec: Orca reads the question as it goes up; Escape answers No."""
        self.focus("Tab", "Konec")
        mark, _ = self.key("space")
        wait_question_read(self.session, mark, YES[self.session.lang])
        box = wait_until(lambda: self.session.find_window("Konec", self.program.pid), 5,
                         what="the question's box")
        # Escape answers No: the box goes, the program stays. The key goes up once the box
        # is gone, as a hand lets go of it: Qt 6.4's AT-SPI bridge holds each key event until
        # the screen reader has seen it, and loses one whose receiver has gone meanwhile.
        self.session.xdotool("keydown", "Escape")
        try:
            wait_until(lambda: box not in self.session.windows(self.program.pid), 5,
                       what="the box to close")
        finally:
            self.session.xdotool("keyup", "Escape")
        time.sleep(0.5)
        self.test.assertTrue(self.program.alive(), "the program ended on Escape")
        self.test.assertIsNotNone(self.session.find_window("Ruvelka", self.program.pid))

    def close(self):
        """The close box ends the program cleanly, with the screen reader still attached."""
        self.session.send_delete(self.program.window)
        status = self.program.wait_exit(10)
        stderr = self.program.stderr_text()
        self.test.assertEqual(status, 0, f"the program ended with status {status}:\n{stderr}")
        own = ATSPI_CHATTER.sub("", stderr)
        if not self.session.locale_available():
            own = MISSING_LOCALE.sub("", own, count=1)
        self.test.assertEqual(own, "", f"the program wrote:\n{stderr}")


class SpeechTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.watcher = FaceWatcher()

    def test_orca_reads_the_program(self):
        for lang in LANGUAGES:
            with self.subTest(LANG=lang):
                with OrcaSession(lang) as session:
                    try:
                        Walk(self, session).run()
                    finally:
                        self.keep_log(session)

    def keep_log(self, session):
        """What Orca said, in the test's output: the first thing to look at on a failure."""
        said = "\n".join(f"  {text}" for text in session.spoken())
        print(f"\nOrca in LANG={session.lang} said:\n{said}", flush=True)


if __name__ == "__main__":
    unittest.main()
