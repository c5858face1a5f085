# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What `cmake --install` puts on a system: the program, its desktop entry, metainfo, icons,
manual page, copyright file and changelog; what AppStream's tools make of them; the words and
colours a software centre shows."""

import configparser
import gzip
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import yaml

import jxlimage
from installedtree import InstalledTree, require_appstream_util

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pngimage  # noqa: E402
from wcag import contrast, luminance  # noqa: E402

APP_ID = os.environ["RUVELKA_APP_ID"]
VERSION = os.environ["RUVELKA_VERSION"]
SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

HOME = "https://github.com/ruvelka/Ruvelka"
SCREENSHOT_URL = (f"https://raw.githubusercontent.com/ruvelka/Ruvelka/v{VERSION}"
                  "/data/screenshots/thrown.png")  # the default one
DEVELOPER = "The Ruvelka developers"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

ICON_BODY = (64, 0, 255)  # the icon's die face (#4000ff), which the stores' banners frame



def appstream_version():
    """The version of the machine's AppStream, as (major, minor, ...)."""
    out = subprocess.run(["appstreamcli", "--version"], capture_output=True, text=True,
                         timeout=60).stdout
    return tuple(int(n) for n in re.search(r"AppStream version: ([0-9.]+)", out)[1].split("."))


APPSTREAM = appstream_version()
APPSTREAM_1 = APPSTREAM >= (1, 0)
# What appstreamcli says of the metainfo, and why it stays so: its remarks allowed, by tag and
# hint. Any other one fails.
TOLERATED_REMARKS = {
    # The id keeps the project's name as its home spells it (io.github.<user>.<repository>).
    ("cid-contains-uppercase-letter", "io.github.ruvelka.Ruvelka"),
}
if not APPSTREAM_1:
    # Debian 12's AppStream (0.16) does not know 1.0's <developer>; <developer_name> tells it.
    TOLERATED_REMARKS.add(("unknown-tag", "developer"))


def gzip_header(path):
    with open(path, "rb") as f:
        return f.read(10)


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


class InstallTest(InstalledTree):
    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_installed_files(self):
        installed = sorted(os.path.relpath(os.path.join(d, f), self.prefix)
                           for d, _, files in os.walk(self.prefix) for f in files)
        icons = [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]
        expected = sorted([
            "bin/ruvelka",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            "share/man/man6/ruvelka.6.gz",
            "share/doc/ruvelka/copyright",
            "share/doc/ruvelka/changelog.gz",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            f"share/icons/hicolor/symbolic/apps/{APP_ID}-symbolic.svg",
            *icons,
        ])
        # Nothing else: no libraries, headers, test programs or tools of the build.
        self.assertEqual(installed, expected)
        self.assertTrue(os.access(self.path("bin", "ruvelka"), os.X_OK))

    def test_desktop_entry(self):
        entry = self.path("share", "applications", f"{APP_ID}.desktop")
        subprocess.run(["desktop-file-validate", entry], check=True, timeout=30)
        parser = configparser.RawConfigParser()
        parser.optionxform = str
        parser.read(entry, encoding="utf-8")
        desktop = parser["Desktop Entry"]
        expected = {
            "Name": "Ruvelka",
            "Exec": "ruvelka",  # found on PATH; the Debian package gives its own full path
            "Icon": APP_ID,
            "StartupWMClass": "ruvelka",  # the window's WM_CLASS
            "StartupNotify": "true",
            "Terminal": "false",
        }
        for key, value in expected.items():
            self.assertEqual(desktop.get(key), value, key)
        self.assertIn("Game", desktop["Categories"].split(";"))
        for key in ("GenericName", "GenericName[cs]", "Comment", "Comment[cs]"):
            self.assertTrue(desktop.get(key), key)

    def test_manual_page(self):
        page = self.path("share", "man", "man6", "ruvelka.6.gz")
        header = gzip_header(page)
        self.assertEqual(header[:3], b"\x1f\x8b\x08", "not gzip")
        self.assertEqual(header[3] & 0x08, 0, "gzip keeps a file name: not gzip -n")
        self.assertEqual(header[4:8], b"\0\0\0\0", "gzip keeps a time stamp: not gzip -n")
        self.assertEqual(header[8], 2, "not gzip -9")
        # What whatis and apropos read from it.
        whatis = run("lexgrog", page)
        self.assertEqual(whatis.returncode, 0, whatis.stdout + whatis.stderr)
        self.assertIn('"ruvelka - one six-sided die on the desktop"', whatis.stdout)
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        shown = run("man", "--warnings", "-E", "UTF-8", "-l", page, env=env)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "man's warnings")
        text = re.sub(r"\s+", " ", re.sub(r".\x08", "", shown.stdout))
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"):
            self.assertRegex(shown.stdout, rf"(?m)^{heading}$", heading)
        for words in ("RUVELKA(6)", "Ruvelka 1.00", "Start sets the die rolling",
                      "Stop freezes the die", "Konec (the end) asks", "takes no options",
                      "reads no file", "0 The window was closed",
                      "1 No display could be opened", HOME):
            self.assertIn(words, text)

    def test_copyright(self):
        with open(self.path("share", "doc", "ruvelka", "copyright"), encoding="utf-8") as f:
            paragraphs = [p for p in f.read().split("\n\n") if p.strip()]

        def fields(paragraph):
            out, key = {}, None
            for line in paragraph.splitlines():
                if line.startswith((" ", "\t")):
                    out[key] += "\n" + line
                else:
                    key, _, value = line.partition(":")
                    out[key] = value.strip()
            return out

        header, *rest = [fields(p) for p in paragraphs]
        self.assertEqual(header["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], "Ruvelka")
        self.assertEqual(header["Source"], HOME)
        files = {p["Files"]: p for p in rest if "Files" in p}
        licences = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p}
        self.assertEqual(files["*"]["License"], "Expat")  # Debian's name for the MIT licence
        self.assertEqual(files["*"]["Copyright"], "2026 The Ruvelka developers")
        self.assertEqual(files["data/app.metainfo.xml.in"]["License"], "CC0-1.0")
        self.assertEqual(sorted(licences), ["CC0-1.0", "Expat"])
        # The Expat text is the LICENSE file's, line for line.
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        permission = licence[licence.index("Permission is hereby granted"):].strip()
        text = [line[1:] for line in licences["Expat"].split("\n")[1:]]
        self.assertEqual("\n".join("" if line == "." else line for line in text), permission)

    def test_changelog(self):
        changelog = self.path("share", "doc", "ruvelka", "changelog.gz")
        header = gzip_header(changelog)
        self.assertEqual((header[3] & 0x08, header[4:8], header[8]), (0, b"\0\0\0\0", 2),
                         "not gzip -9n")
        with tempfile.NamedTemporaryFile("wb", suffix="changelog") as plain:
            with gzip.open(changelog) as f:
                plain.write(f.read())
            plain.flush()
            parsed = run("dpkg-parsechangelog", "-l", plain.name)
        self.assertEqual(parsed.returncode, 0, parsed.stderr)
        self.assertEqual(parsed.stderr, "", "dpkg-parsechangelog's warnings")
        entry = dict(re.findall(r"(?m)^(\w[\w-]*): (.*)$", parsed.stdout))
        self.assertEqual(entry["Source"], "ruvelka")
        # The program's version, and the Debian package's first revision of it.
        self.assertEqual(entry["Version"], f"{VERSION}-1")
        self.assertEqual(VERSION, "1.00")
        self.assertEqual(entry["Maintainer"], f"{DEVELOPER} <ruvelka@users.noreply.github.com>")
        self.assertEqual(entry["Date"], "Tue, 22 Dec 2026 00:00:00 +0000")

    def metainfo(self):
        return self.path("share", "metainfo", f"{APP_ID}.metainfo.xml")

    def test_metainfo_validates(self):
        result = run("appstreamcli", "validate", "--pedantic", "--no-net", self.metainfo())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Validation was successful", result.stdout)
        # One line a remark: "P: <id>[:<line>]: <tag> [<hint>]".
        lines = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
        remarks = set()
        for line in lines:
            match = re.match(r"[EWIP]: \S+?(?::\d+)?: (\S+) ?(.*)$", line)
            self.assertTrue(match, line)
            remarks.add((match[1], match[2] or None))
        self.assertLessEqual(remarks, TOLERATED_REMARKS, result.stdout)
        # And as Debian's appstream-glib reads it, as strictly as a store's own checks.
        require_appstream_util(self)
        for mode in ("validate", "validate-relax"):
            result = run("appstream-util", mode, "--nonet", self.metainfo())
            self.assertEqual(result.returncode, 0, f"{mode}: {result.stdout}{result.stderr}")
            self.assertTrue(result.stdout.strip().endswith(": OK"), result.stdout)

    def test_metainfo_fields(self):
        root = ET.parse(self.metainfo()).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"

        def texts(path, language=None):
            return [e.text.strip() for e in root.findall(path) if e.get(lang) == language]

        def element(path):
            found = root.find(path)
            self.assertIsNotNone(found, path)
            return found

        self.assertEqual(root.get("type"), "desktop-application")
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("metadata_license"), "CC0-1.0")
        self.assertEqual(root.findtext("project_license"), "MIT")
        self.assertEqual(texts("name"), ["Ruvelka"])
        for language in (None, "cs"):
            self.assertEqual(len(texts("summary", language)), 1, language)
            self.assertGreaterEqual(len(texts("description/p", language)), 2, language)
        developer = element("developer")
        self.assertEqual(developer.get("id"), "io.github.ruvelka")
        self.assertEqual(developer.findtext("name"), DEVELOPER)
        # <developer_name> for a machine whose AppStream is older than 1.0 only.
        self.assertEqual(root.findtext("developer_name"), None if APPSTREAM_1 else DEVELOPER)
        urls = {u.get("type"): u.text for u in root.findall("url")}
        self.assertEqual(urls, {"homepage": HOME, "bugtracker": f"{HOME}/issues",
                                "vcs-browser": HOME})
        launchable = element("launchable")
        self.assertEqual((launchable.get("type"), launchable.text),
                         ("desktop-id", f"{APP_ID}.desktop"))
        self.assertEqual(texts("provides/binary"), ["ruvelka"])
        self.assertIn("Game", texts("categories/category"))
        self.assertEqual(element("content_rating").get("type"), "oars-1.1")

        # The screenshots' captions, sizes and addresses are test_screenshots's.
        screenshots = root.findall("screenshots/screenshot")
        self.assertGreaterEqual(len(screenshots), 2)
        self.assertEqual(screenshots[0].get("type"), "default")

        releases = root.findall("releases/release")
        self.assertEqual([r.get("version") for r in releases], [VERSION])
        self.assertEqual(releases[0].get("date"), "2026-12-22")
        for language in (None, "cs"):
            self.assertTrue([p for p in releases[0].findall("description/p")
                             if p.get(lang) == language], language)

        # Where the window fits, and how it is driven.
        self.assertEqual([(d.get("compare"), d.text) for d in root.findall("requires/*")],
                         [("ge", "360")])
        self.assertEqual(root.find("requires/display_length").tag, "display_length")
        self.assertEqual(sorted(texts("supports/control")), ["keyboard", "pointing"])

    def test_metainfo_words(self):
        """What a store shows of the program, for people: what it is for, what the buttons do,
        in both languages; no engineer's words."""
        root = ET.parse(self.metainfo()).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"

        def text(path, language):
            return " ".join(word for e in root.findall(path) if e.get(lang) == language
                            for word in " ".join(e.itertext()).split())

        english, czech = text("description/p", None), text("description/p", "cs")
        self.assertEqual(len(root.findall("description/p")) % 2, 0)  # each paragraph twice
        for words in ("board game", "Start", "Stop", "Konec (Czech for Quit)", "Czech",
                      "keyboard", "screen reader"):
            self.assertIn(words, english)
        for words in ("deskové hry", "Start", "Stop", "Konec", "česky", "klávesnic",
                      "čtečka obrazovky"):
            self.assertIn(words, czech)
        for jargon in ("millisecond", "tick", "milisekund", "200"):
            self.assertNotIn(jargon, english + czech)
        for language in (None, "cs"):
            notes = text("releases/release/description/p", language)
            self.assertTrue(notes, language)
            self.assertNotIn("metainfo", notes.lower())

    def test_brand_colours(self):
        """The stores' banners frame the icon: each colour stands apart from the die's body by
        3 : 1, and carries white or black text at 4.5 : 1 (WCAG's figures)."""
        root = ET.parse(self.metainfo()).getroot()
        colours = {c.get("scheme_preference"): c.text for c in root.findall("branding/color")
                   if c.get("type") == "primary"}
        self.assertEqual(set(colours), {"light", "dark"})
        for scheme, colour in colours.items():
            self.assertRegex(colour, r"^#[0-9a-fA-F]{6}$")
            rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
            self.assertGreaterEqual(contrast(rgb, ICON_BODY), 3, scheme)
            self.assertGreaterEqual(max(contrast(rgb, (255, 255, 255)), contrast(rgb, (0, 0, 0))),
                                    4.5, scheme)
        # The dark stores' banner is the darker of the two.
        light, dark = (tuple(int(colours[s][i:i + 2], 16) for i in (1, 3, 5))
                       for s in ("light", "dark"))
        self.assertLess(luminance(dark), luminance(light))

    def test_compose(self):
        with tempfile.TemporaryDirectory(prefix="ruvelka-compose-") as out:
            hints = os.path.join(out, "hints")
            result = run("appstreamcli", "compose", "--no-net", "--prefix=/", "--origin=ruvelka",
                         f"--result-root={out}", f"--hints-dir={hints}", self.prefix)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            with open(os.path.join(hints, "ruvelka.hints.yaml"), encoding="utf-8") as f:
                _, found = yaml.safe_load_all(f)
            hints = {k: v for unit in found or [] for entry in unit.get("Hints") or []
                     for k, v in entry.items()}
            self.assertLessEqual(set(hints), {APP_ID})
            remarks = {(h["tag"].removeprefix("asv-"), h["variables"].get("hint"))
                       for h in hints.get(APP_ID, [])}
            self.assertLessEqual(remarks, TOLERATED_REMARKS)

            catalog = os.path.join(out, "share", "swcatalog")
            with gzip.open(os.path.join(catalog, "xml", "ruvelka.xml.gz")) as f:
                components = ET.parse(f).getroot().findall("component")
            self.assertEqual([c.findtext("id") for c in components], [APP_ID])
            component = components[0]
            cached = sorted((int(i.get("scale", "1")), int(i.get("width")), i.text)
                            for i in component.findall("icon") if i.get("type") == "cached")
            # AppStream 1.0 caches the icons for screens of two device pixels to the pixel too;
            # 1.2 caches them as JPEG XL.
            self.assertEqual([(scale, size) for scale, size, _ in cached],
                             [(1, 48), (1, 64), (1, 128)]
                             + ([(2, 64), (2, 128)] if APPSTREAM_1 else []))
            for scale, size, name in cached:
                self.assertIn(name, (f"{APP_ID}.png", f"{APP_ID}.jxl"))
                folder = f"{size}x{size}" + (f"@{scale}" if scale > 1 else "")
                icon = os.path.join(catalog, "icons", "ruvelka", folder, name)
                read = pngimage.size if name.endswith(".png") else jxlimage.size
                self.assertEqual(read(icon), (size * scale, size * scale), icon)
            self.assertEqual(component.findtext("screenshots/screenshot/image"), SCREENSHOT_URL)
            # The developer for every reader: 1.0 writes <developer_name> for older readers too,
            # 1.2 no longer.
            self.assertEqual(component.findtext("developer_name"),
                             DEVELOPER if APPSTREAM < (1, 2) else None)
            if APPSTREAM_1:
                self.assertEqual(component.findtext("developer/name"), DEVELOPER)
            self.assertEqual(component.find("releases/release").get("version"), VERSION)
            self.assertEqual(len(component.findall("url")), 3)


if __name__ == "__main__":
    unittest.main()
