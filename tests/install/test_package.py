# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The Debian package's source, debian/, as Debian's tools see it, and the package built from it.

Run as the test (no arguments): the source package is made from this checkout as ./dev package
makes it (the upstream tarball without debian/, and dpkg-source over it), and lintian finds no
tag in it at any level, but those debian/ overrides with its reasons; the version is the
project's, and the package names the project's home. Building the binary package in a clean
chroot, autopkgtest, piuparts and reprotest are ./dev package's (CI runs it for both releases).

Run as `test_package.py source OUT`: makes the source package in OUT (as for the test) and
prints the path of its .dsc; ./dev package makes it so.

Run as `test_package.py lint PATH...`: lintian on each .dsc or .changes, as the test runs it.

Run as `test_package.py layout DEB`: the built package is laid out as Debian lays out a game,
every file in Debian's modes, and its program built and stripped as Debian builds and strips."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
APP_ID = os.environ.get("RUVELKA_APP_ID", "io.github.ruvelka.Ruvelka")
PROGRAM = "/usr/games/ruvelka"
# The test's status when it cannot run here (ctest's SKIP_RETURN_CODE).
SKIPPED = 77


def output(*command, cwd=None):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600, cwd=cwd)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: status {result.returncode}\n{result.stderr}")
    return result.stdout


def check_layout(deb):
    """Debian's layout for a game, and the program built and stripped as Debian does."""
    problems = []
    if output("dpkg-deb", "--field", deb, "Section").strip() != "games":
        problems.append("section is not games")
    files = {}
    for line in output("dpkg-deb", "--contents", deb).splitlines():
        mode, *_, name = line.split()
        files[name.removeprefix(".")] = mode
    expected = {
        PROGRAM: "-rwxr-xr-x",
        f"/usr/share/applications/{APP_ID}.desktop": "-rw-r--r--",
        "/usr/share/man/man6/ruvelka.6.gz": "-rw-r--r--",
        "/usr/share/doc/ruvelka/copyright": "-rw-r--r--",
        "/usr/share/doc/ruvelka/changelog.Debian.gz": "-rw-r--r--",
    }
    for name, mode in expected.items():
        if files.get(name) != mode:
            problems.append(f"{name}: {files.get(name, 'missing')}, not {mode}")
    outside = sorted(name for name, mode in files.items() if not mode.startswith("d")
                     and not name.startswith(("/usr/games/", "/usr/share/")))
    if outside:
        problems.append(f"outside /usr/games and /usr/share: {' '.join(outside)}")
    modes = [f"{name}: {mode}" for name, mode in files.items() if not mode.startswith("l")
             and mode != ("drwxr-xr-x" if mode.startswith("d") else
                          "-rwxr-xr-x" if name.startswith(("/usr/games/", "/usr/bin/")) else
                          "-rw-r--r--")]
    problems += [f"not Debian's mode: {entry}" for entry in modes]

    with tempfile.TemporaryDirectory(prefix="ruvelka-deb-tree-") as tree:
        subprocess.run(["dpkg-deb", "--extract", deb, tree], check=True, timeout=120)
        with open(f"{tree}/usr/share/applications/{APP_ID}.desktop", encoding="utf-8") as f:
            if f"\nExec={PROGRAM}\n" not in f.read():
                problems.append(f"the desktop entry does not start {PROGRAM}")
        program = tree + PROGRAM
        if not os.path.isfile(program):
            return problems + [f"no {PROGRAM} to look at"]
        dynamic = output("readelf", "--dynamic", program)
        if not re.search(r"\(FLAGS\)\s+BIND_NOW", dynamic):
            problems.append("not linked with -z now")
        if "GNU_RELRO" not in output("readelf", "--program-headers", "--wide", program):
            problems.append("not linked with -z relro")
        sections = re.findall(r"\]\s+(\.\S+)", output("readelf", "--section-headers", "--wide",
                                                      program))
        problems += [f"section {s} left in" for s in sections
                     if s in (".comment", ".note", ".symtab") or s.startswith(".debug")]
        symbols = output("readelf", "--dyn-syms", "--wide", program)
        if "__stack_chk_fail" not in symbols:
            problems.append("no stack protector")
        if not re.search(r"__\w+_chk\b", symbols.replace("__stack_chk_fail", "")):
            problems.append("no fortified functions")
    return problems


def source_package(out):
    """The source package of this checkout (what git tracks, committed or not), made in out;
    the path of its .dsc."""
    version = output("dpkg-parsechangelog", "-l", os.path.join(SOURCE_DIR, "debian", "changelog"),
                     "-SVersion").strip()
    upstream = version.rsplit("-", 1)[0]
    # A commit of the checkout as it is, made aside (no branch moves); who makes it does not
    # matter, but git wants a name for it.
    made = subprocess.run(["git", "-C", SOURCE_DIR, "-c", "user.name=ruvelka", "-c",
                           "user.email=ruvelka@localhost", "stash", "create"],
                          capture_output=True, text=True, timeout=120)
    tree = made.stdout.strip()
    if not tree:
        # Nothing to make it of (Debian 13's git then ends with status 1): the last commit.
        unchanged = subprocess.run(["git", "-C", SOURCE_DIR, "diff", "--quiet", "HEAD"],
                                   timeout=120).returncode == 0
        if not unchanged:
            raise RuntimeError(f"git stash create made nothing of a changed checkout: {made.stderr}")
        tree = "HEAD"
    prefix = f"--prefix=ruvelka-{upstream}/"
    archive = subprocess.run(["git", "-C", SOURCE_DIR, "archive", prefix, tree, "--", ".",
                              ":!debian"], check=True, capture_output=True, timeout=120).stdout
    with open(os.path.join(out, f"ruvelka_{upstream}.orig.tar.gz"), "wb") as f:
        f.write(subprocess.run(["gzip", "-9n"], input=archive, check=True, capture_output=True,
                               timeout=120).stdout)
    whole = subprocess.run(["git", "-C", SOURCE_DIR, "archive", prefix, tree], check=True,
                           capture_output=True, timeout=120).stdout
    subprocess.run(["tar", "-x", "-C", out], input=whole, check=True, timeout=120)
    output("dpkg-source", "--build", f"ruvelka-{upstream}", cwd=out)
    shutil.rmtree(os.path.join(out, f"ruvelka-{upstream}"))
    return os.path.join(out, f"ruvelka_{version}.dsc"), upstream


# The overrides that only some releases' lintian uses (debian/source/lintian-overrides): the
# others call them unused.
RELEASE_OVERRIDES = ("out-of-date-standards-version", "package-uses-old-debhelper-compat-version",
                     "older-debian-watch-file-standard")
UNUSED_OVERRIDE = re.compile(r"^I: ruvelka source: unused-override (\S+) ")
# Where the releases' lintian disagree, and an override cannot say so: Debian 12's and 13's ask
# for these fields (recommended-field, silent-on-rules-requiring-root), unstable's calls them
# redundant, being its dpkg's defaults; and Debian 12's and 13's lintian call an override of a
# tag they do not know an error (alien-tag). So they are passed over here, where lintian gives
# them, and not overridden in the package.
DISAGREED = ("redundant-priority-optional-field", "redundant-rules-requires-root-no-field")
# A tag's line: "W: ruvelka source: TAG …", "W: ruvelka changes: TAG …", or of a binary
# package "W: ruvelka: TAG …".
TAG = re.compile(r"^[EWIP]: \S+(?: \S+)?: (\S+)")


def lint(path):
    """Lintian's tags for a .dsc or .changes at every level, but the overridden ones; the lines
    of those that fail: every one, but the release's own unused override."""
    result = subprocess.run(["lintian", "--pedantic", "--display-info", path],
                            capture_output=True, text=True, timeout=600)
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIP]: ", line)]
    print("lintian:", "\n".join(tags) or "no tags")
    # What it says of itself, but that it runs as root.
    complaints = [line for line in result.stderr.splitlines()
                  if line.strip() and line != "running with root privileges is not recommended!"]
    if result.returncode not in (0, 1) or (not result.stdout and complaints):
        return [f"lintian could not check {path}: {result.stderr}"]

    def passed_over(line):
        unused = UNUSED_OVERRIDE.match(line)
        tag = TAG.match(line)
        return (unused and unused[1] in RELEASE_OVERRIDES) or (tag and tag[1] in DISAGREED)

    return [line for line in tags if not passed_over(line)]


def check_source():
    problems = []
    with tempfile.TemporaryDirectory(prefix="ruvelka-source-") as out:
        dsc, upstream = source_package(out)
        problems += [f"lintian: {line}" for line in lint(dsc)]
    version = os.environ.get("RUVELKA_VERSION")
    if version and upstream != version:
        problems.append(f"debian/changelog's version {upstream} is not the project's {version}")
    with open(os.path.join(SOURCE_DIR, "debian", "control"), encoding="utf-8") as f:
        control = f.read()
    home = re.search(r"^Homepage: (\S+)$", control, re.M)[1]
    for field in ("Vcs-Browser", "Vcs-Git"):
        value = re.search(rf"^{field}: (\S+)$", control, re.M)
        if not value or not value[1].startswith(home):
            problems.append(f"{field} is not at the project's home {home}")
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] == "source":
        print(source_package(argv[2])[0])
        return 0
    if len(argv) >= 3 and argv[1] == "lint":
        problems = [problem for path in argv[2:] for problem in lint(path)]
        what = "lintian finds nothing"
    elif len(argv) == 3 and argv[1] == "layout":
        problems = check_layout(argv[2])
        what = "the package is laid out as Debian lays out a game, built and stripped as Debian does"
    elif len(argv) == 1:
        if not os.path.exists(os.path.join(SOURCE_DIR, ".git")):
            # A release's tarball, unpacked: there is no checkout to make a source package of.
            print("SKIPPED: the source package is made with git, and "
                  f"{SOURCE_DIR} is no git checkout")
            return SKIPPED
        problems = check_source()
        what = "the source package is clean"
    else:
        print("usage: test_package.py [source OUT | lint DSC-OR-CHANGES... | layout DEB]",
              file=sys.stderr)
        return 2
    if problems:
        print("FAILED:", *problems, sep="\n  ")
        return 1
    print(what)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
