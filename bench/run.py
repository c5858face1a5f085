# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""Benchmarks of the die against a plain Qt Widgets window with the same widgets, measured
side by side in one run and printed as min / median / max with the ratio of the medians.
Figures, not verdicts: nothing here fails on a slow machine. Writes bench/RESULTS.md.

    /usr/bin/python3 bench/run.py BUILD_DIR [--runs N]"""

import argparse
import glob
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from Xlib import X  # noqa: E402
from x11harness import FACE_SIZE, START, XSession, face_pictures, stop_process  # noqa: E402
from appearance import PortalSession  # noqa: E402

SCREEN = (1280, 1024)
CLIENT = (213, 174)
CORNER = ((SCREEN[0] - CLIENT[0]) // 2, (SCREEN[1] - CLIENT[1]) // 2)  # no window manager
PICTURE = (CORNER[0] + 74, CORNER[1] + 58)


def task_stats(pid):
    """(context switches of all threads, CPU nanoseconds of all threads)."""
    switches = cpu = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if "ctxt_switches:" in line:
                        switches += int(line.split()[1])
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                cpu += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that just ended
    return switches, cpu


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def mapped(session):
    """Whether a MapNotify of a top-level window has come since the last call."""
    seen = False
    while session.dpy.pending_events():
        event = session.dpy.next_event()
        seen = seen or (event.type == X.MapNotify and event.event == session.root)
    return seen


def one_run(session, program, face):
    """Start-up to the first frame, memory, idle and rolling costs of one launch."""
    env = dict(session.env)
    session.root.change_attributes(event_mask=X.SubstructureNotifyMask)
    mapped(session)
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = started + 10
        map_time = None
        while session.pixels(None, *PICTURE, FACE_SIZE, FACE_SIZE) != face:
            if map_time is None and mapped(session):
                map_time = time.monotonic()
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program}: no first frame")
            time.sleep(0.0005)
        first_frame_time = time.monotonic()
        if map_time is None and mapped(session):
            map_time = first_frame_time  # mapped and drawn between two looks
        session.root.change_attributes(event_mask=0)
        first_frame = first_frame_time - started
        map_to_pixels = first_frame_time - map_time if map_time is not None else float("nan")
        time.sleep(0.5)
        rss = rss_kib(process.pid)
        time.sleep(1.0)
        s0, c0 = task_stats(process.pid)
        time.sleep(3.0)
        s1, c1 = task_stats(process.pid)
        idle = (s1 - s0) / 3.0
        session.xdotool("mousemove", CORNER[0] + START[0], CORNER[1] + START[1], "click", "1")
        session.park_pointer()
        time.sleep(0.5)
        s0, c0 = task_stats(process.pid)
        time.sleep(4.0)
        s1, c1 = task_stats(process.pid)
        rolling = (s1 - s0) / 4.0
        cpu_per_tick = (c1 - c0) / 1e3 / (4.0 / 0.2)  # microseconds a tick
        return {"first frame (ms)": first_frame * 1e3,
                "window mapped to die on the screen (ms)": map_to_pixels * 1e3,
                "resident (MiB)": rss / 1024,
                "idle wake-ups/s": idle, "rolling wake-ups/s": rolling,
                "CPU per tick (us)": cpu_per_tick}
    finally:
        end_and_clear(session, process, face)


def end_and_clear(session, process, face):
    """Ends a launch and lets the screen clear before the next one is timed."""
    stop_process(process)
    deadline = time.monotonic() + 5
    while session.pixels(None, *PICTURE, FACE_SIZE, FACE_SIZE) == face and time.monotonic() < deadline:
        time.sleep(0.01)


def first_frame(session, program, face):
    """Launch to the die on the screen, in milliseconds."""
    started = time.monotonic()
    process = subprocess.Popen([program], env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while session.pixels(None, *PICTURE, FACE_SIZE, FACE_SIZE) != face:
            if time.monotonic() > started + 10:
                raise RuntimeError(f"{program}: no first frame")
            time.sleep(0.0005)
        return (time.monotonic() - started) * 1e3
    finally:
        end_and_clear(session, process, face)


def portal_first_frames(program, face, runs):
    """The first frame on a GNOME desktop whose session bus has GNOME's settings portal on it,
    on one whose bus has none, and with no session bus at all, launched in turn: what the
    desktop's portal costs the start. The program takes Qt's theme as on a GNOME user's machine
    (Qt's GTK 3 theme where it is installed and the program lets Qt have it). Also whether the
    program had the bus start a portal where none ran (it must not: the figures would then be
    the portal's on both sides). And with no session bus under the theme the program has with
    the portal, named: what the portal itself costs, the theme being the same."""
    times = {"portal": [], "none": [], "no bus": [], "no bus, same theme": []}
    with PortalSession("gnome", wm=False) as with_portal, \
            PortalSession(None, wm=False) as without, \
            XSession(screen=f"{SCREEN[0]}x{SCREEN[1]}x24") as no_bus, \
            XSession(screen=f"{SCREEN[0]}x{SCREEN[1]}x24") as same_theme:
        with_portal.gnome("prefer-dark")
        for session in (without, no_bus, same_theme):
            session.env.update(XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="dconf")
        # Qt's GTK 3 theme where it is installed, as the program has it with a portal.
        same_theme.env.update(QT_QPA_PLATFORMTHEME="gtk3" if glob.glob(
            "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so") else "gnome")
        # The die's picture is the same in every style.
        for _ in range(runs):
            for name, session in (("portal", with_portal), ("none", without), ("no bus", no_bus),
                                  ("no bus, same theme", same_theme)):
                session.park_pointer()
                times[name].append(first_frame(session, program, face))
        started = bool(without.portal_running())
    return times, started


def die_at(text_factor):
    """A point of the die's blue body on the screen, the window in the middle of the screen at
    its size for text `text_factor` times the default, and the blue it must show."""
    size = [round(side * text_factor) for side in CLIENT]
    corner = [(screen - side) // 2 for screen, side in zip(SCREEN, size)]
    # The face's blue, ten of its pixels into the picture, inside the frame.
    inside = [round(72 * text_factor) + round(2 * text_factor) + round(10 * text_factor),
              round(56 * text_factor) + round(2 * text_factor) + round(10 * text_factor)]
    return corner[0] + inside[0], corner[1] + inside[1]


def blue_first_frame(session, program, point):
    """Launch to the die's blue at `point` on the screen, in milliseconds."""
    started = time.monotonic()
    process = subprocess.Popen([program], env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while session.pixels(None, *point, 1, 1) != b"\x40\x00\xff":
            if time.monotonic() > started + 10:
                raise RuntimeError(f"{program}: no first frame")
            time.sleep(0.0005)
        return (time.monotonic() - started) * 1e3
    finally:
        stop_process(process)
        deadline = time.monotonic() + 5
        while session.pixels(None, *point, 1, 1) == b"\x40\x00\xff" \
                and time.monotonic() < deadline:
            time.sleep(0.01)


def text_size_first_frames(program, runs):
    """The first frame with KDE's font at its default 10 pt and at 24 pt, under the KDE theme
    of Qt's that the machine gives a KDE session, launched alternately: what the larger text
    costs the start."""
    times = {10: [], 24: []}
    with tempfile.TemporaryDirectory() as folder, \
            XSession(screen=f"{SCREEN[0]}x{SCREEN[1]}x24") as session:
        configs = {}
        for points in times:
            configs[points] = os.path.join(folder, f"{points}pt")
            os.makedirs(configs[points])
            with open(os.path.join(configs[points], "kdeglobals"), "w") as f:
                f.write(f"[General]\nfont=Noto Sans,{points},-1,5,50,0,0,0,0,0\n")
        plasma6 = bool(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so"))
        session.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="6" if plasma6 else "5")
        session.park_pointer()
        for _ in range(runs):
            for points in times:
                session.env["XDG_CONFIG_HOME"] = configs[points]
                times[points].append(blue_first_frame(session, program, die_at(points / 10)))
    return times


def tick_jitter(session, steps, which):
    out = subprocess.run([steps, which, "100", "--ticks"], env=session.env, capture_output=True,
                         text=True, timeout=120, check=True).stdout.split()
    return [abs(int(v) - 200000) / 1e3 for v in out]


def callgrind(steps, which, function, count=1000):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp)
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        f"--toggle-collect={function}", steps, which, str(count)], env=env,
                       capture_output=True, timeout=600, check=True)
        with open(out) as f:
            total = int(re.search(r"^totals:\s+(\d+)", f.read(), re.M).group(1))
    return total / count


def heap(steps, which, count=100000):
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp)
        out = subprocess.run([steps, which, str(count), "--heap"], env=env, capture_output=True,
                             text=True, timeout=600, check=True).stdout.split()
    return int(out[1]), int(out[2])


def spread(values):
    return min(values), statistics.median(values), max(values)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def ratio(a, b):
    return "—" if b == 0 else f"{a / b:.2f}"


def portal_table(portal, started):
    """The lines of the first frames with and without the portal, in Markdown."""
    with_portal, bare, no_bus, same = (spread(portal[name]) for name in
                                       ("portal", "none", "no bus", "no bus, same theme"))
    return ["The program's first frame on a GNOME desktop whose session bus has GNOME's settings "
            "portal on it (asking for dark), one whose bus has no portal, and one with no session "
            "bus, under the theme of Qt's that the program takes there, launched in turn in the "
            "same run" + (" (the program had the bus start a portal where none ran: the second "
                          "column is the portal's too)" if started else "") + "; and with no "
            "session bus under the theme the program has with the portal (Qt's GTK 3 theme), "
            "named: the portal's own cost, the theme being the same. Where no portal runs the "
            "program keeps Qt from its GTK 3 theme (Qt 6.8 and later), which would start one, "
            "and that theme's own start-up is most of what the portal : no portal ratio shows:",
            "",
            "| first frame (ms) | with the portal, min / median / max | no portal, min / median / "
            "max | no session bus, min / median / max | no session bus, the same theme, min / "
            "median / max | ratio of medians, portal : no portal | portal : no bus | portal : "
            "no bus, the same theme |", "|---|---|---|---|---|---|---|---|",
            f"| ruvelka | {with_portal[0]:.2f} / {with_portal[1]:.2f} / {with_portal[2]:.2f} | "
            f"{bare[0]:.2f} / {bare[1]:.2f} / {bare[2]:.2f} | "
            f"{no_bus[0]:.2f} / {no_bus[1]:.2f} / {no_bus[2]:.2f} | "
            f"{same[0]:.2f} / {same[1]:.2f} / {same[2]:.2f} | "
            f"{ratio(with_portal[1], bare[1])} | {ratio(with_portal[1], no_bus[1])} | "
            f"{ratio(with_portal[1], same[1])} |"]


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            model = re.search(r"model name\s*:\s*(.*)", f.read()).group(1)
    except (OSError, AttributeError):
        pass
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}, Xvfb"


def debian_release():
    """This machine's Debian, as "Debian 13 (trixie)"; unstable, which has no release number,
    as "Debian unstable (sid)"."""
    fields = {}
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            fields[key] = value.strip('"')
    if "VERSION_ID" not in fields:
        return "Debian unstable (sid)"
    return f"Debian {fields['VERSION_ID']} ({fields.get('VERSION_CODENAME', '?')})"


def qt_version(program):
    """The version of the Qt the program runs with, from the library the dynamic linker finds
    for it (libQt6Core.so.6 links to libQt6Core.so.6.x.y)."""
    ldd = subprocess.run(["ldd", program], capture_output=True, text=True, timeout=60).stdout
    found = re.search(r"libQt6Core\.so\.6 => (\S+)", ldd)
    version = found and re.search(r"\.so\.(6\.[0-9.]+)$", os.path.realpath(found[1]))
    return version[1] if version else "?"


def write_results(release, report):
    """RESULTS.md holds a section for each Debian release the benchmarks ran on: this one's is
    made anew, the others' are kept."""
    path = os.path.join(HERE, "RESULTS.md")
    sections = {}
    try:
        with open(path, encoding="utf-8") as f:
            for part in re.split(r"^## ", f.read(), flags=re.M)[1:]:
                title, _, body = part.partition("\n")
                sections[title.strip()] = body.strip()
    except OSError:
        pass
    sections = {title: body for title, body in sections.items() if title.startswith("Debian ")}
    sections[release] = report
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Benchmark results\n\nMade by `./dev bench` (bench/run.py) on each Debian "
                "release (`./dev on RELEASE bench` runs it on another one); each figure is "
                "measured side by "
                "side with the plain Qt Widgets window of `bench/`, so compare ratios across "
                "releases, not milliseconds.\n")
        for title in sorted(sections):
            f.write(f"\n## {title}\n\n{sections[title]}\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=8)
    parser.add_argument("--portal-only", action="store_true",
                        help="only the first frames with and without the portal, printed")
    args = parser.parse_args()
    ruvelka = os.path.join(args.build, "ruvelka")
    plain = os.path.join(args.build, "bench", "bench_plain")
    steps = os.path.join(args.build, "bench", "bench_steps")
    face1 = face_pictures()[1]
    if args.portal_only:
        portal, portal_started = portal_first_frames(ruvelka, face1, args.runs)
        print("\n".join(portal_table(portal, portal_started)))
        return

    rows = []
    with XSession(screen=f"{SCREEN[0]}x{SCREEN[1]}x24") as session:
        session.park_pointer()
        results = {"ruvelka": [], "plain": []}
        for run in range(args.runs):  # side by side, alternating, so load hits both alike
            for name, program in (("ruvelka", ruvelka), ("plain", plain)):
                results[name].append(one_run(session, program, face1))
            print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
        for key in results["ruvelka"][0]:
            ours = [r[key] for r in results["ruvelka"]]
            theirs = [r[key] for r in results["plain"]]
            rows.append((key, spread(ours), spread(theirs)))
        jitter = {name: [] for name in ("ruvelka", "plain")}
        for name in jitter:
            jitter[name] += tick_jitter(session, steps, name)
    portal, portal_started = portal_first_frames(ruvelka, face1, args.runs)
    text = text_size_first_frames(ruvelka, args.runs)
    step = {"ruvelka": callgrind(steps, "ruvelka", "Form1::timer1Timer()"),
            "plain": callgrind(steps, "plain", "PlainWindow::tick()")}
    heaps = {name: heap(steps, name) for name in ("ruvelka", "plain")}

    lines = [f"Machine: {machine()}, Qt {qt_version(ruvelka)}.", f"Launches: {args.runs} of each, alternating, in one run.", "",
             "| figure | ruvelka min / median / max | plain window min / median / max | ratio of medians |",
             "|---|---|---|---|"]

    for key, ours, theirs in rows:
        lines.append(f"| {key} | {ours[0]:.2f} / {ours[1]:.2f} / {ours[2]:.2f} | "
                     f"{theirs[0]:.2f} / {theirs[1]:.2f} / {theirs[2]:.2f} | {ratio(ours[1], theirs[1])} |")
    for name in ("ruvelka", "plain"):
        values = jitter[name]
        jitter[name] = (min(values), statistics.median(values), percentile(values, 99), max(values))
    j_r, j_p = jitter["ruvelka"], jitter["plain"]
    lines.append(f"| tick jitter \\|interval − 200 ms\\| (ms), min / median / p99 / max over 100 ticks | "
                 f"{j_r[0]:.3f} / {j_r[1]:.3f} / {j_r[2]:.3f} / {j_r[3]:.3f} | "
                 f"{j_p[0]:.3f} / {j_p[1]:.3f} / {j_p[2]:.3f} / {j_p[3]:.3f} | {ratio(j_r[2], j_p[2])} (p99) |")
    lines.append(f"| instructions a roll step (callgrind, 1,000 steps) | {step['ruvelka']:.0f} | "
                 f"{step['plain']:.0f} | {ratio(step['ruvelka'], step['plain'])} |")
    lines.append(f"| heap in use after 100 → 100,000 steps (bytes) | {heaps['ruvelka'][0]} → "
                 f"{heaps['ruvelka'][1]} ({heaps['ruvelka'][1] - heaps['ruvelka'][0]:+d}) | "
                 f"{heaps['plain'][0]} → {heaps['plain'][1]} ({heaps['plain'][1] - heaps['plain'][0]:+d}) | — |")
    lines += ["", *portal_table(portal, portal_started)]
    default, large = spread(text[10]), spread(text[24])
    lines += ["", "The program's first frame (the die's blue on the screen) with KDE's font at its "
              "default 10 pt and at 24 pt (the window 2.4 times the size), under the same KDE theme "
              "of Qt's, launched alternately in the same run:", "",
              "| first frame (ms) | 24 pt, min / median / max | 10 pt, min / median / max "
              "| ratio of medians |", "|---|---|---|---|",
              f"| ruvelka | {large[0]:.2f} / {large[1]:.2f} / {large[2]:.2f} | "
              f"{default[0]:.2f} / {default[1]:.2f} / {default[2]:.2f} | "
              f"{ratio(large[1], default[1])} |"]
    report = "\n".join(lines)
    release = debian_release()
    print(f"{release}\n\n{report}")
    write_results(release, report)


if __name__ == "__main__":
    main()
