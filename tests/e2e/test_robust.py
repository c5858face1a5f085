# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The real program when its display fails it, and what it touches outside its window."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from x11harness import PROGRAM, START, STOP, TITLE, XSession, wait_until


class DisplayTest(unittest.TestCase):
    def test_no_display_at_all(self):
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
                   "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
            env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
            result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True,
                                    timeout=20, cwd=runtime)
            self.assertEqual(result.returncode, 1, "not a plain failure (a signal is negative)")
            lines = result.stderr.splitlines()
            self.assertEqual(len(lines), 1, result.stderr)
            self.assertIn("no display could be opened", lines[0])
            self.assertNotIn("einstall", result.stderr)
            self.assertEqual(os.listdir(runtime), [], "it left something behind, a core maybe")

    def test_losing_the_display_while_rolling(self):
        session = XSession().__enter__()
        try:
            program = session.start()
            program.click(START)
            time.sleep(0.5)
            xvfb = session.processes[0]
            xvfb.kill()
            lost = time.monotonic()
            status = program.wait_exit(timeout=5)
            self.assertLess(time.monotonic() - lost, 2)
            self.assertGreater(status, 0, "it should end with a failure, not a signal")
            self.assertTrue(program.stderr_text().strip(), "it said nothing")
        finally:
            session.__exit__(None, None, None)


# What the program may reach: its X server, and the desktop's D-Bus where Qt uses it.
ALLOWED_SOCKETS = re.compile(r'sun_path=@?"(/tmp/\.X11-unix/X\d+|.*/bus|/run/dbus/system_bus_socket)"')
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")
SYSCALL = re.compile(r"^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)")


class WritesNothingTest(unittest.TestCase):
    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_start_roll_stop_close(self):
        with XSession() as session:
            log = os.path.join(session.tmp, "strace.log")
            program = session.launch(program="strace", args=[
                "-f", "-qq", "-o", log, "-e",
                "trace=open,openat,openat2,creat,connect,bind,rename,renameat,renameat2,link,"
                "linkat,symlink,symlinkat,unlink,unlinkat,mkdir,mkdirat,rmdir,truncate,chmod,"
                "fchmodat", PROGRAM],
                # LeakSanitizer cannot look for leaks under ptrace; the other tests do.
                env={"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"})
            program.window = wait_until(lambda: session.find_window(TITLE), 10, what="the window")
            session.park_pointer()
            time.sleep(0.3)
            program.click(START)
            time.sleep(1.0)
            program.click(STOP)
            session.send_delete(program.window)
            self.assertEqual(program.wait_exit(timeout=10), 0)
            with open(log) as f:
                calls = [SYSCALL.match(line) for line in f]
        calls = list(filter(None, calls))
        self.assertTrue(any("X11-unix" in c.group(2) for c in calls), "the trace saw nothing")
        problems = []
        for call in calls:
            name, args, result = call.group(1), call.group(2), int(call.group(3))
            if name in ("open", "openat", "openat2", "creat"):
                path = re.search(r'"([^"]*)"', args).group(1)
                writes = name == "creat" or WRITE_FLAGS.search(args)
                if writes and result >= 0 and path != "/dev/null":
                    problems.append(call.group(0))
            elif name in ("connect", "bind"):
                if result == 0 and not ("AF_UNIX" in args and ALLOWED_SOCKETS.search(args)):
                    problems.append(call.group(0))
            elif result == 0:  # a file or folder made, changed or removed
                problems.append(call.group(0))
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
