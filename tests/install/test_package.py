# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The Debian package: what lintian says of it, its layout, how its program is built, that it
is reproducible (a second build of the same sources in another folder, later, gives the same
bytes), and then the package installed for real: apt-get installs it with its dependencies,
the installed /usr/games/ruvelka passes the end-to-end smoke test, and the package goes again.

The package is made and checked wherever the test runs. Installing it changes the system, so it
is installed only by root (or through sudo that asks no password), and only in CI (CI=true) or with RUVELKA_TEST_PACKAGE=1; never where
ruvelka is installed already. Elsewhere the test ends after the checks, as skipped (exit 77),
saying why."""

import hashlib
import os
import re
import subprocess
import sys
import tempfile
import time

BUILD_DIR = os.environ["RUVELKA_BUILD_DIR"]
APP_ID = os.environ["RUVELKA_APP_ID"]
SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
E2E_DIR = os.path.join(SOURCE_DIR, "tests", "e2e")
SKIP = 77
PROGRAM = "/usr/games/ruvelka"
SMOKE = [
    "test_roll.RollTest.test_start_rolls_and_stop_freezes",
    "test_window.WindowManagerTest.test_close_box_ends_a_rolling_die",
    "test_window.WindowManagerTest.test_centred_with_its_frame",
]
# Lintian's info tags that say a package was not built or stripped as Debian builds and
# strips, or says too little of itself. Errors and warnings all fail.
FAILING_INFO_TAGS = re.compile(r"^(hardening-.*|binary-has-unneeded-section|"
                               r"extended-description-is-probably-too-short)$")


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True,
                          timeout=300).stdout


def installed():
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "ruvelka"], capture_output=True,
                            text=True)
    return result.returncode == 0 and "ok installed" in result.stdout


def as_root():
    """What runs a command as root: nothing as root, sudo where it asks no password; None
    where neither."""
    if os.geteuid() == 0:
        return []
    try:
        if subprocess.run(["sudo", "-n", "true"], capture_output=True, timeout=30).returncode == 0:
            return ["sudo", "-n"]
    except FileNotFoundError:
        pass
    return None


def lint(deb):
    """Lintian's tags for the package, at every level; what fails."""
    result = subprocess.run(["lintian", "--pedantic", "--display-info", "--display-experimental",
                             "--fail-on", "none", deb],
                            capture_output=True, text=True, timeout=600)
    assert result.returncode == 0, result.stdout + result.stderr
    print("lintian:", result.stdout.strip() or "no tags")
    failing = []
    for line in result.stdout.splitlines():
        match = re.match(r"^([EWIPX]): ruvelka[^:]*: (\S+)", line)
        if match and (match[1] in "EW" or (match[1] == "I" and FAILING_INFO_TAGS.match(match[2]))):
            failing.append(line)
    return failing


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
        "/usr/share/doc/ruvelka/changelog.gz": "-rw-r--r--",
    }
    for name, mode in expected.items():
        if files.get(name) != mode:
            problems.append(f"{name}: {files.get(name, 'missing')}, not {mode}")
    in_bin = sorted(name for name in files if name.startswith("/usr/bin/"))
    if in_bin:
        problems.append(f"/usr/bin in the package: {' '.join(in_bin)}")

    with tempfile.TemporaryDirectory(prefix="ruvelka-deb-tree-") as tree:
        subprocess.run(["dpkg-deb", "--extract", deb, tree], check=True, timeout=120)
        with open(f"{tree}/usr/share/applications/{APP_ID}.desktop", encoding="utf-8") as f:
            if f"\nExec={PROGRAM}\n" not in f.read():
                problems.append(f"the desktop entry does not start {PROGRAM}")
        program = tree + PROGRAM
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


def changelog_epoch():
    """The changelog's date, in seconds: what dpkg-buildpackage sets SOURCE_DATE_EPOCH to."""
    return output("dpkg-parsechangelog", "-l", os.path.join(SOURCE_DIR, "data", "changelog"),
                  "-STimestamp").strip()


def other_umask():
    """002, an ordinary user's umask on Debian 13, where this process has 022 (root's); else
    022."""
    mask = os.umask(0o022)
    os.umask(mask)
    return 0o002 if mask == 0o022 else 0o022


def make_package(build_dir, out, umask=0o022):
    """The package of the build in build_dir, made in out as ./dev package makes it: cpack
    under umask 022, unless another is given."""
    env = dict(os.environ, SOURCE_DATE_EPOCH=changelog_epoch())
    subprocess.run(["cpack", "-G", "DEB", "-B", out, "--config",
                    os.path.join(build_dir, "CPackConfig.cmake")],
                   check=True, stdout=subprocess.DEVNULL, env=env, timeout=300, umask=umask)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    assert len(debs) == 1 and debs[0].startswith("ruvelka_1.00_"), debs
    return os.path.join(out, debs[0])


def check_modes(deb):
    """The package's files and folders have Debian's modes, however the package was made: cpack
    run by hand under another umask gives the same files, folders and control data, with the
    same modes (the ar wrapper of the package takes its members' modes from the umask)."""
    problems = []
    for line in output("dpkg-deb", "--contents", deb).splitlines():
        mode, *_, name = line.split()
        wanted = ("-rwxr-xr-x" if name == "." + PROGRAM else
                  "drwxr-xr-x" if mode.startswith("d") else "-rw-r--r--")
        if mode != wanted and not mode.startswith("l"):
            problems.append(f"{name}: {mode}, not {wanted}")
    umask = other_umask()
    with tempfile.TemporaryDirectory(prefix="ruvelka-umask-") as out:
        other = make_package(BUILD_DIR, out, umask)
        for part in ("--fsys-tarfile", "--ctrl-tarfile"):
            tars = [subprocess.run(["dpkg-deb", part, d], check=True, capture_output=True,
                                   timeout=120).stdout for d in (deb, other)]
            if tars[0] != tars[1]:
                problems.append(f"cpack under umask {umask:03o} gives another {part[2:]}")
    return problems


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_reproducible(deb):
    """The same sources built again in another folder, at another time, under another umask,
    and packaged: the same bytes. The files in the package carry the changelog's date."""
    problems = []
    epoch = int(changelog_epoch())
    stamp = time.strftime("%Y-%m-%d %H:%M", time.gmtime(epoch))
    for line in output("dpkg-deb", "--contents", deb).splitlines():
        if f" {stamp} " not in line:
            problems.append(f"not dated {stamp} UTC, the changelog's date: {line}")
            break
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt"), encoding="utf-8") as f:
        build_type = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", f.read(), re.M)[1]
    umask = other_umask()
    with tempfile.TemporaryDirectory(prefix="ruvelka-rebuild-") as other:
        build = os.path.join(other, "build")
        subprocess.run(["cmake", "-S", SOURCE_DIR, "-B", build, "-G", "Ninja",
                        f"-DCMAKE_BUILD_TYPE={build_type}", "-DBUILD_TESTING=OFF"],
                       check=True, stdout=subprocess.DEVNULL, timeout=300, umask=umask)
        subprocess.run(["cmake", "--build", build, "--parallel"], check=True,
                       stdout=subprocess.DEVNULL, timeout=900, umask=umask)
        again = make_package(build, os.path.join(other, "out"))
        first, second = sha256(deb), sha256(again)
        print(f"sha256 of the package: {first} (this build)")
        print(f"                       {second} (built again in {build}, umask {umask:03o})")
        if first != second:
            sums = [dict(reversed(line.split(maxsplit=1)) for line in
                         output("sh", "-c", f"dpkg-deb --ctrl-tarfile {d} | tar -xO ./md5sums")
                         .splitlines()) for d in (deb, again)]
            differing = sorted(name for name in sums[0].keys() | sums[1].keys()
                               if sums[0].get(name) != sums[1].get(name))
            problems.append("not reproducible: a second build differs"
                            + (f" in {' '.join(differing)}" if differing else
                               " in the package's own data (dates?)"))
    return problems


def main():
    with tempfile.TemporaryDirectory(prefix="ruvelka-deb-") as out:
        deb = make_package(BUILD_DIR, out)
        problems = lint(deb) + check_layout(deb) + check_modes(deb) + check_reproducible(deb)
        if problems:
            print("FAILED:", *problems, sep="\n  ")
            return 1
        print("the package is clean, laid out as Debian lays out a game, and reproducible")

        root = as_root()
        if root is None:
            skip("installing the package needs root, or sudo without a password")
        if os.environ.get("CI") != "true" and os.environ.get("RUVELKA_TEST_PACKAGE") != "1":
            skip("installing the package changes the system: as root, it runs in CI (CI=true) "
                 "or with RUVELKA_TEST_PACKAGE=1")
        if installed():
            skip("ruvelka is installed on this system already; it is left alone")
        apt_get = [*root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q"]
        subprocess.run([*apt_get, "install", "--no-install-recommends", deb], check=True,
                       timeout=600)
    try:
        assert installed()
        assert output("man", "--where", "6", "ruvelka").strip() == \
            "/usr/share/man/man6/ruvelka.6.gz"
        smoke_env = dict(os.environ, RUVELKA_PROGRAM=PROGRAM, PYTHONDONTWRITEBYTECODE="1")
        result = subprocess.run([sys.executable, "-m", "unittest", "-v", *SMOKE], cwd=E2E_DIR,
                                env=smoke_env, timeout=600)
        return result.returncode
    finally:
        subprocess.run([*apt_get, "remove", "--purge", "ruvelka"], check=True, timeout=600)
        assert not installed()
        assert not os.path.exists(PROGRAM)


if __name__ == "__main__":
    sys.exit(main())
