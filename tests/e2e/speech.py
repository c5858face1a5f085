# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""A real screen reader, Orca, listening to a private X session, with no sound at all.

OrcaSession is an XSession under metacity with, in this order: Xvfb, a session bus of its own,
the AT-SPI bus, metacity, speech-dispatcher with an output module that makes no sound, and
Orca, all in the session's language. Orca's debug log is the witness of what it speaks: it
goes to a pseudo-terminal, which makes Orca write it line by line, and every line is kept with
the time it arrived.

Orca refuses to start while another Orca of the same user runs anywhere on the machine, so
the session waits (bounded) for any other to end, and skips the test when it does not. On exit
it ends what it started, by PID, and then whatever the buses started for it: every process
that carries the session's runtime folder in its environment.
"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time
import tty
import unittest

from x11harness import XSession, end_runtime_processes, stop_process, wait_until

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What the session runs, and the Debian package of each.
TOOLS = [("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"),
         ("dbus-daemon", "dbus"), ("dbus-send", "dbus"), (BUS_LAUNCHER, "at-spi2-core"),
         ("Xvfb", "xvfb"), ("metacity", "metacity"), ("xdotool", "xdotool")]

# How long to wait for another Orca of this user to end before skipping the test.
OTHER_ORCA_WAIT = float(os.environ.get("RUVELKA_ORCA_WAIT", "60"))

SPEECHD_CONF = """\
# Speech for the test only: one module, which runs `true` and so makes no sound.
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
LanguageDefaultModule "en" "silent"
LanguageDefaultModule "cs" "silent"
AudioOutputMethod "libao"
"""

SILENT_CONF = """\
GenericExecuteSynth "true"
GenericCmdDependency "true"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "cs" "cs" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "en" "FEMALE1" "en"
AddVoice "cs" "MALE1" "cs"
AddVoice "cs" "FEMALE1" "cs"
"""

# "12:34:56.789012 - SPEECH OUTPUT: 'Start push button.'{'established': False}": the words,
# then, after the closing quote, an optional voice and the voice's settings.
SPEECH_LINE = re.compile(
    r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*?)' ?(?:voice=\S+ ?)?(?:\{.*\}|None)?$", re.S)
# Orca indents the lines after the first of one entry by this much.
CONTINUATION = " " * 18
# What Orca logs once it listens, just before it enters its main loop: Orca 43, then Orca 48
# (which no longer says "Startup complete").
LISTENING_LINES = ("ORCA: Startup complete", "ORCA: Starting Atspi main event loop")


def other_orcas():
    """PIDs of every Orca of this user on the machine, found as Orca itself finds them
    (`pgrep -u UID -x orca`: the process name, and the effective user)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue
        if fields.get("Name", "").strip() == "orca" and \
                int(fields.get("Uid", "-1 -1").split()[1]) == os.geteuid():
            found.append(int(entry))
    return found


class Log:
    """Orca's debug log as it is written: lines with the monotonic time they arrived."""

    def __init__(self, master, copy_path):
        self.master = master
        self.lines = []  # (time, line)
        self.lock = threading.Lock()
        self.copy = open(copy_path, "w", encoding="utf-8")
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # the last writer closed the terminal
                chunk = b""
            if not chunk:
                break
            now = time.monotonic()
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for raw in complete:
                    line = raw.decode("utf-8", errors="replace").rstrip("\r")
                    self.lines.append((now, line))
                    self.copy.write(line + "\n")
        with self.lock:
            if pending:
                self.lines.append((time.monotonic(), pending.decode("utf-8", errors="replace")))
            self.copy.close()

    def mark(self):
        """A position in the log: what comes after it is what was written since."""
        with self.lock:
            return len(self.lines)

    def since(self, mark=0):
        with self.lock:
            return list(self.lines[mark:])

    def speech(self, mark=0):
        """What Orca has spoken since `mark`: [(time, text)], one utterance an item."""
        records = []  # [time, text]: a line with a time stamp and the indented lines after it
        for when, line in self.since(mark):
            if line.startswith(CONTINUATION) and records:
                records[-1][1] += "\n" + line[len(CONTINUATION):]
            else:
                records.append([when, line])
        out = []
        for when, record in records:
            match = SPEECH_LINE.match(record)
            if match:
                out.append((when, match.group(1)))
        return out

    def close(self):
        self.thread.join(timeout=5)
        try:
            os.close(self.master)
        except OSError:
            pass


class OrcaSession(XSession):
    """An X session under metacity in the given language, with Orca speaking into its log."""

    def __init__(self, lang):
        super().__init__(wm=True)
        self.lang = lang
        self.orca = None
        self.log = None

    # -- setting up --------------------------------------------------------------------------

    def _start_server(self):
        # The buses come after the X server, which they tell their clients of, and before the
        # window manager: its first client, which would otherwise have D-Bus start an AT-SPI
        # bus of its own.
        name = super()._start_server()
        self.env["LANG"] = self.lang
        # Locales compiled outside the system's own serve the session as well.
        if "LOCPATH" in os.environ:
            self.env["LOCPATH"] = os.environ["LOCPATH"]
        self.env["DISPLAY"] = name
        self.start_session_bus()
        self._start_accessibility_bus()
        return name

    def _start(self):
        missing = [tool for tool, _ in TOOLS if not shutil.which(tool)]
        if missing:
            packages = sorted({package for tool, package in TOOLS if tool in missing})
            raise RuntimeError(f"{', '.join(missing)} not found: install the Debian packages "
                               f"{' '.join(packages)}")
        super()._start()  # Xvfb, the session bus, the AT-SPI bus, metacity
        self._start_speech()
        self._start_orca()

    def _owner_pid(self, name):
        """The PID of the process that owns a name on the session bus, or None. (Asking the
        bus, unlike calling the name itself, starts nothing.)"""
        result = self.run("dbus-send", "--session", "--print-reply",
                          "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}",
                          check=False)
        match = re.search(r"uint32 (\d+)", result.stdout) if result.returncode == 0 else None
        return int(match.group(1)) if match else None

    def _start_accessibility_bus(self):
        launcher = self.start_service(BUS_LAUNCHER, "--launch-immediately")

        def ready():
            if launcher.poll() is not None:
                raise RuntimeError(f"{BUS_LAUNCHER} ended with status {launcher.returncode}")
            return self._owner_pid("org.a11y.Bus") == launcher.pid

        wait_until(ready, 10, interval=0.1, what="the AT-SPI bus")

    def _start_speech(self):
        config = os.path.join(self.env["HOME"], ".config", "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(config, "modules", "silent.conf"), "w") as f:
            f.write(SILENT_CONF)
        # libao, should anything open it, plays into nothing.
        with open(os.path.join(self.env["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")
        socket = os.path.join(self.runtime, "speech-dispatcher", "speechd.sock")
        # speech-dispatcher ends at once where the session's locale is not generated; what
        # it says in is set message by message by Orca anyway.
        log_path = os.path.join(self.tmp, "speech-dispatcher.log")
        with open(log_path, "wb") as log:
            dispatcher = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"],
                                          env={**self.env, "LANG": "C.UTF-8"},
                                          stdout=log, stderr=subprocess.STDOUT,
                                          start_new_session=True)
        self.processes.append(dispatcher)

        def listening():
            if dispatcher.poll() is not None:
                with open(log_path, errors="replace") as f:
                    said = "".join(f.readlines()[-15:])
                raise RuntimeError(f"speech-dispatcher ended with status {dispatcher.returncode}:"
                                   f"\n{said}")
            return os.path.exists(socket)

        # A bound that a busy machine of two cores meets: the dispatcher loads its modules
        # before it listens.
        wait_until(listening, 30, interval=0.05, what="speech-dispatcher's socket")

    def _start_orca(self):
        """Starts Orca once no other Orca of this user runs, and waits until it listens.
        Another test's Orca may come up between the look and the start: Orca then refuses,
        and this waits again, within the same bound."""
        deadline = time.monotonic() + OTHER_ORCA_WAIT
        first = time.monotonic()
        while True:
            while other_orcas():
                if time.monotonic() > deadline:
                    raise unittest.SkipTest(
                        f"another Orca of this user runs (PIDs {other_orcas()}) and kept running "
                        f"for {OTHER_ORCA_WAIT:.0f} s; Orca runs only once for a user "
                        f"(RUVELKA_ORCA_WAIT sets the wait)")
                time.sleep(0.5)
            refusal = self._launch_orca()
            if refusal is None:
                break
            # Refused with no other Orca in sight, until the bound: Orca failed for another
            # reason at the same stage.
            if time.monotonic() > deadline and not other_orcas():
                raise RuntimeError(f"Orca kept ending before it launched:\n{refusal}")
        if time.monotonic() - first > 1:
            print(f"waited {time.monotonic() - first:.0f} s for another Orca to end", flush=True)

    def _launch_orca(self):
        """Starts Orca; None once it listens, the end of its log when it refused to run beside
        another."""
        # A terminal for the debug log: Orca opens the file again by name, and a file that is
        # a terminal is written line by line.
        master, slave = os.openpty()
        tty.setraw(slave)  # no "\r" added to the lines
        self.log = Log(master, os.path.join(self.tmp, "orca-debug.txt"))
        self.orca = subprocess.Popen(["orca", f"--debug-file=/proc/self/fd/{slave}"],
                                     pass_fds=[slave], env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=slave, stderr=slave, start_new_session=True)
        self.processes.append(self.orca)
        os.close(slave)

        def logged(text):
            return any(text in line for _, line in self.log.since())

        def started():
            if self.orca.poll() is None:
                return "listening" if any(logged(line) for line in LISTENING_LINES) else None
            # Orca looks for other Orcas once it prepares to launch, and ends with status 1
            # before it launches when it finds one (Orca 43 and 48 after their settings, which
            # Orca 51 reads later).
            if self.orca.returncode == 1 and logged("Preparing to launch") \
                    and not logged("About to launch Orca"):
                return "refused"
            raise RuntimeError(f"Orca ended with status {self.orca.returncode}:\n"
                               + self.log_tail())

        if wait_until(started, 60, interval=0.1, what="Orca to start") == "listening":
            return None
        refusal = self.log_tail()
        self.processes.remove(self.orca)
        self.log.close()
        self.orca = self.log = None
        return refusal

    def log_tail(self, count=40):
        lines = [line for _, line in self.log.since()] if self.log else []
        return "\n".join(lines[-count:])

    def locale_available(self):
        """Whether the C library has the session's locale, generated or under LOCPATH."""
        result = subprocess.run([sys.executable, "-c",
                                 "import locale; locale.setlocale(locale.LC_ALL, '')"],
                                env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=10)
        return result.returncode == 0

    # -- tearing down ------------------------------------------------------------------------

    def __exit__(self, *exc):
        runtime = getattr(self, "runtime", None)
        try:
            # Orca first, while the buses it talks to are still there.
            if self.orca is not None:
                stop_process(self.orca, timeout=5)
            for process in reversed(self.processes):
                stop_process(process)
            if runtime:
                end_runtime_processes(runtime)
        finally:
            if self.log is not None:
                self.log.close()
            super().__exit__(*exc)
        return False

    # -- listening ---------------------------------------------------------------------------

    def mark(self):
        return self.log.mark()

    def spoken(self, mark=0):
        """The utterances since `mark`, texts only."""
        return [text for _, text in self.log.speech(mark)]

    def wait_spoken(self, predicate, mark, timeout, what):
        """Waits until predicate(utterances since mark) is true; that value."""
        def check():
            if self.orca.poll() is not None:
                raise AssertionError(f"Orca ended with status {self.orca.returncode}")
            return predicate(self.spoken(mark))
        try:
            return wait_until(check, timeout, interval=0.05, what=what)
        except AssertionError as e:
            raise AssertionError(f"{e}; Orca said {self.spoken(mark)}") from None


