# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What `cmake --install` puts on a system: the program, its desktop entry, metainfo and icon."""

import configparser
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD_DIR = os.environ["RUVELKA_BUILD_DIR"]
APP_ID = os.environ["RUVELKA_APP_ID"]
VERSION = os.environ["RUVELKA_VERSION"]
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="ruvelka-install-")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", cls.prefix], check=True,
                       capture_output=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_program(self):
        self.assertTrue(os.access(self.path("bin", "ruvelka"), os.X_OK))
        # Nothing else: no libraries, headers or test programs of the build.
        installed = sorted(os.path.relpath(os.path.join(d, f), self.prefix)
                           for d, _, files in os.walk(self.prefix) for f in files)
        self.assertEqual([p for p in installed if not p.startswith("share/")], ["bin/ruvelka"])

    def test_desktop_entry(self):
        entry = self.path("share", "applications", f"{APP_ID}.desktop")
        subprocess.run(["desktop-file-validate", entry], check=True, timeout=30)
        parser = configparser.RawConfigParser()
        parser.optionxform = str
        parser.read(entry, encoding="utf-8")
        desktop = parser["Desktop Entry"]
        self.assertEqual(desktop["Name"], "Ruvelka")
        self.assertEqual(desktop["Exec"], "ruvelka")
        self.assertEqual(desktop["Icon"], APP_ID)
        self.assertIn("Game", desktop["Categories"].split(";"))
        for key in ("GenericName", "GenericName[cs]", "Comment", "Comment[cs]"):
            self.assertTrue(desktop.get(key), key)

    def test_metainfo(self):
        metainfo = self.path("share", "metainfo", f"{APP_ID}.metainfo.xml")
        subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], check=True,
                       capture_output=True, timeout=60)
        root = ET.parse(metainfo).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.find("launchable").text, f"{APP_ID}.desktop")
        self.assertEqual([r.get("version") for r in root.iter("release")], [VERSION])
        self.assertEqual(VERSION, "1.00")

    def test_icons(self):
        for size in ICON_SIZES:
            icon = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", f"{APP_ID}.png")
            self.assertEqual(png_size(icon), (size, size), icon)


if __name__ == "__main__":
    unittest.main()
