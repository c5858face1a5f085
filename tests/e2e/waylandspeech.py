# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""A real screen reader, Orca, listening to a Wayland compositor's session, with no sound; and
the walk a blind player takes there.

KWinOrcaSession is KDE Plasma's KWin session of kwinwayland.py, MutterOrcaSession GNOME's mutter
session of mutterwayland.py (each with XWayland, its own session bus and AT-SPI bus), in one
language, with speech-dispatcher's silent module and Orca started in it as speech.py starts
them on X11: Orca's debug log, read line by line as it is written, is the witness of what it
speaks. Orca runs only once for a user on the whole machine: the session waits (bounded) for
any other to end, and skips the test when it does not. On exit it ends Orca first, then what
the session started, by PID.

OrcaWalk is the walk: start-up, two throws, the end. The program's window may be a Wayland
client, which no X tool reaches: its buttons are pressed over AT-SPI with their "Press" action,
as an assistive tool presses them, and the face it shows is read from the compositor's own
output. The expectations are the program's own words only ("Ruvelka", "5 ok", ...), as on X11
(test_speech.py): Orca's words for roles depend on the locales the machine has generated.
"""

import os
import time

from kwinwayland import KWinWaylandChecks, KWinWaylandSession
from mutterwayland import MutterScaledWayland
from speech import OrcaSession
from test_speech import (AFTER_STOP, ANNOUNCEMENT_LIMIT, ROLLING_QUIET, SPEECH_TIMEOUT, WORDS,
                         face_words)
from x11harness import collapse, stop_process, wait_until


class WaylandOrca:
    """Orca in a Wayland compositor's session, mixed in before the session's own class."""

    def _init_orca(self, lang):
        self.lang = lang
        self.orca = None
        self.log = None

    # Orca and its speech are started and listened to exactly as on X11.
    _start_speech = OrcaSession._start_speech
    _start_orca = OrcaSession._start_orca
    _launch_orca = OrcaSession._launch_orca
    _owner_pid = OrcaSession._owner_pid
    mark = OrcaSession.mark
    spoken = OrcaSession.spoken
    wait_spoken = OrcaSession.wait_spoken

    def _session_language(self):
        # The compositor, XWayland and everything the bus starts speak the session's language;
        # locales compiled outside the system's own serve it as well.
        self.env["LANG"] = self.lang
        if "LOCPATH" in os.environ:
            self.env["LOCPATH"] = os.environ["LOCPATH"]

    def log_tail(self, lines=30):
        """The session's and the programs' logs, then Orca's: for a failure's message."""
        orca = [line for _, line in self.log.since()][-lines:] if self.log else []
        return super().log_tail(lines) + "\n--- orca\n" + "\n".join(orca)

    def __exit__(self, *exc):
        try:
            # Orca first, while the buses it talks to are still there.
            if self.orca is not None:
                stop_process(self.orca, timeout=5)
            super().__exit__(*exc)
        finally:
            if self.log is not None:
                self.log.close()
        return False


class KWinOrcaSession(WaylandOrca, KWinWaylandSession):
    """KWin's Wayland session at a whole scale, in the given language, with Orca."""

    def __init__(self, lang, scale=1):
        super().__init__(scale)
        self._init_orca(lang)

    def _start_server(self):
        self._session_language()
        return super()._start_server()

    def _start(self):
        super()._start()  # the bus, KWin with XWayland, the AT-SPI bus launcher
        # The AT-SPI bus is up before Orca looks for it (KWin may have had D-Bus start it).
        wait_until(lambda: self._owner_pid("org.a11y.Bus"), 10, interval=0.1,
                   what="the AT-SPI bus")
        self._start_speech()
        self._start_orca()


class MutterOrcaSession(WaylandOrca, MutterScaledWayland):
    """mutter's Wayland session at a scale, with GNOME's settings portal, in the given
    language, with an AT-SPI bus and Orca."""

    _start_accessibility_bus = OrcaSession._start_accessibility_bus

    def __init__(self, lang, scale):
        super().__init__(scale, portal=True)
        self._init_orca(lang)

    def _start_bus(self):
        self._session_language()
        super()._start_bus()
        self._start_accessibility_bus()

    def _start(self):
        super()._start()  # the buses, mutter with XWayland, the portal
        self._start_speech()
        self._start_orca()


class OrcaWalk:
    """What Orca says as a blind player uses the program: mixed into a TestCase that sets
    self.session and provides start_up() (which sets self.program), end() and face_now(), the
    face on the compositor's output now (0 where it shows none whole)."""

    application = KWinWaylandChecks.application
    find = KWinWaylandChecks.find
    press = KWinWaylandChecks.press

    def listen(self, session, heading):
        """The walk in `session`; what Orca said printed under `heading` in the end."""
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
            print(f"\n{heading} said:\n{said}", flush=True)

    def walk(self):
        """Every step in order, each reported on its own; a failed step ends the walk."""
        steps = [
            ("start-up", self.start_up),
            ("first throw", lambda: self.throw(ROLLING_QUIET)),
            ("second throw", lambda: self.throw(1.5)),
            ("the end", self.end),
        ]
        for name, step in steps:
            done = False
            with self.subTest(step=name):
                step()
                done = True
            if not done:
                return

    def face_shown(self):
        face = self.face_now()
        self.assertIn(face, WORDS, "the die shows no face whole")
        return face

    def throw(self, rolling):
        """Start, `rolling` seconds, then Stop: Orca says nothing of a face while the die
        rolls, and the face the die stops on exactly once, at once."""
        session = self.session
        mark = session.mark()
        self.press(self.program, "Start")
        seen = []
        end = time.monotonic() + rolling
        while time.monotonic() < end:
            seen.append(self.face_now())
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
        face = self.face_shown()
        time.sleep(max(0.0, pressed + AFTER_STOP - time.monotonic()))
        self.assertEqual(self.face_shown(), face, "the die moved after Stop")
        heard = [(when - pressed, text) for when, text in session.log.speech(mark)
                 if face_words([text])]
        self.assertEqual([word for _, text in heard for word in face_words([text])],
                         [WORDS[face]],
                         f"the die shows {WORDS[face]!r}; Orca said (seconds after Stop, "
                         f"words) {heard}")
        print(f"\nStop: Orca said {heard[0][1]!r} {heard[0][0]:.2f} s after it", flush=True)
        self.assertLessEqual(heard[0][0], ANNOUNCEMENT_LIMIT,
                             f"Orca spoke the throw {heard[0][0]:.2f} s after Stop")
