# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What `cmake --install` puts on a system, in a folder of a test class's own."""

import os
import shutil
import subprocess
import tempfile
import unittest

BUILD_DIR = os.environ["RUVELKA_BUILD_DIR"]


def require_appstream_util(case):
    """appstream-glib's validator, which the stores' checks use: every stable release has it
    (./dev installs it there), unstable has dropped it, and the case is then skipped."""
    if shutil.which("appstream-util"):
        return
    with open("/etc/os-release", encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    if "VERSION_ID" in fields:
        case.fail("appstream-util is missing: ./dev installs it (package appstream-util)")
    case.skipTest("this release has no appstream-util (unstable has dropped it)")


class InstalledTree(unittest.TestCase):
    """The build installed into a temporary prefix for the class's tests, removed after."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="ruvelka-install-")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", cls.prefix], check=True,
                       capture_output=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)
