# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The Debian package, installed for real: apt-get installs it with its dependencies, the
installed /usr/bin/ruvelka passes the end-to-end smoke test, and the package goes again.

It changes the system, so it runs only as root in CI (or with RUVELKA_TEST_PACKAGE=1), and
never where ruvelka is installed already; elsewhere it is skipped (exit 77)."""

import os
import subprocess
import sys
import tempfile

BUILD_DIR = os.environ["RUVELKA_BUILD_DIR"]
E2E_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e")
SKIP = 77
SMOKE = [
    "test_roll.RollTest.test_start_rolls_and_stop_freezes",
    "test_window.WindowManagerTest.test_close_box_ends_a_rolling_die",
    "test_window.WindowManagerTest.test_centred_with_its_frame",
]


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


def installed():
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "ruvelka"], capture_output=True,
                            text=True)
    return result.returncode == 0 and "ok installed" in result.stdout


def main():
    if os.geteuid() != 0:
        skip("installing the package needs root")
    if os.environ.get("CI") != "true" and os.environ.get("RUVELKA_TEST_PACKAGE") != "1":
        skip("installs into the system; runs in CI, or set RUVELKA_TEST_PACKAGE=1")
    if installed():
        skip("ruvelka is installed on this system already; it is left alone")

    with tempfile.TemporaryDirectory(prefix="ruvelka-deb-") as out:
        subprocess.run(["cpack", "-G", "DEB", "-B", out, "--config",
                        os.path.join(BUILD_DIR, "CPackConfig.cmake")],
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        assert len(debs) == 1 and debs[0].startswith("ruvelka_1.00_"), debs
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                        os.path.join(out, debs[0])], check=True, env=env, timeout=600)
    try:
        assert installed()
        smoke_env = dict(os.environ, RUVELKA_PROGRAM="/usr/bin/ruvelka", PYTHONDONTWRITEBYTECODE="1")
        result = subprocess.run([sys.executable, "-m", "unittest", "-v", *SMOKE], cwd=E2E_DIR,
                                env=smoke_env, timeout=600)
        return result.returncode
    finally:
        subprocess.run(["apt-get", "remove", "-y", "-q", "--purge", "ruvelka"], env=env,
                       check=True, timeout=600)
        assert not installed()
        assert not os.path.exists("/usr/bin/ruvelka")


if __name__ == "__main__":
    sys.exit(main())
