# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The desktops' own window managers, for running the real program as their users do.

GNOME's mutter and KDE's KWin, each as an X11 window manager on an Xvfb of its own (mutter
up to 48: mutter 51 has no X11 session) and as a headless Wayland compositor whose XWayland
the program's window goes through; metacity on Xvfb beside them. Each session has its own
HOME, XDG_RUNTIME_DIR and session bus. Every wait is bounded. On exit a session ends the
processes it started, by PID, in reverse order, and then whatever its bus started for it:
those are found by the session's own runtime folder in their environment, and ended by PID
too.

A desktop whose programs are not installed fails to start, loudly: the test setup installs
them (Debian: mutter, kwin-x11, kwin-wayland, xwayland, dbus, metacity, xvfb).
"""

import functools
import os
import re
import shutil
import subprocess
import time

from Xlib import X, display
from Xlib.protocol import display as protocol_display
from Xlib.protocol import event as protocol_event

from x11harness import XSession, end_runtime_processes, wait_until

SCREEN = (1280, 1024)
START_TIMEOUT = 30  # a compositor's first start on a busy machine can take a while



def mutter_monitors(scale, size, logical=False):
    """monitors.xml for mutter's virtual monitor (--virtual-monitor WIDTHxHEIGHT, `size` in
    device pixels) at `scale`, as GNOME keeps the user's choice; `logical` lays the monitors out
    in logical pixels, as GNOME's fractional scaling does (mutter takes a fractional scale only
    then)."""
    layout = "    <layoutmode>logical</layoutmode>\n" if logical else ""
    return f"""<monitors version="2">
  <configuration>
{layout}    <logicalmonitor>
      <x>0</x><y>0</y><scale>{scale}</scale><primary>yes</primary>
      <monitor>
        <monitorspec>
          <connector>Meta-0</connector><vendor>MetaVendor</vendor>
          <product>MetaVirtualMonitor</product><serial>0x00</serial>
        </monitorspec>
        <mode><width>{size[0]}</width><height>{size[1]}</height><rate>60.000</rate></mode>
      </monitor>
    </logicalmonitor>
  </configuration>
</monitors>
"""

@functools.lru_cache(maxsize=None)
def mutter_options():
    """The command-line options the installed mutter offers, as its --help lists them. mutter
    51 runs only as a Wayland compositor: it has no --x11 (nor --replace, --nested) and no
    --sm-disable, where mutter 43 and 48 have them."""
    said = subprocess.run([required("mutter"), "--help"], capture_output=True, text=True,
                          timeout=30).stdout
    return frozenset(re.findall(r"^\s+(?:-\w, )?(--[\w-]+)", said, re.MULTILINE))


def mutter_command(*options, child=None):
    """mutter with `options`, without a session manager where mutter would look for one, and
    running `child` where one is given."""
    session_manager = ["--sm-disable"] if "--sm-disable" in mutter_options() else []
    return [required("mutter"), *options, *session_manager, *(["--", child] if child else [])]


def required(program):
    """The path of an installed program; RuntimeError when it is missing."""
    path = shutil.which(program)
    if path is None:
        raise RuntimeError(f"{program} is not installed: the desktop cannot start")
    return path


class Desktop(XSession):
    """A session of one desktop's window manager, with its own session bus."""

    NAME = None

    @classmethod
    def unavailable(cls):
        """Why this desktop cannot exist with what is installed, or None where it can."""
        return None

    def __init__(self):
        super().__init__(wm=False, screen=f"{SCREEN[0]}x{SCREEN[1]}x24")
        self.logs = []

    def _connect(self, start):
        """Runs XSession._start, which connects to the session's X server, with python-xlib's
        table of extension events fresh for this server. The table is shared by every
        connection of the process, and a server whose extensions' event numbers differ from
        an earlier one's cannot be opened over it."""
        protocol_display.Display.event_classes = protocol_event.event_class.copy()
        start()
        if self.dpy is not None:
            # This connection keeps the table it was opened with.
            self.dpy.display.event_classes = protocol_display.Display.event_classes

    def _log(self, name):
        path = os.path.join(self.tmp, f"{name}.log")
        self.logs.append(path)
        return open(path, "wb")

    def log_tail(self, lines=30):
        """The last lines the session's own programs wrote, for a failure's message."""
        out = []
        for path in self.logs:
            try:
                with open(path, errors="replace") as f:
                    out.append(f"--- {os.path.basename(path)}\n" + "".join(f.readlines()[-lines:]))
            except OSError:
                pass
        return "\n".join(out)

    def _spawn(self, command, name, env=None):
        with self._log(name) as log:
            process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def _start_bus(self):
        required("dbus-daemon")
        self.start_session_bus(START_TIMEOUT)

    def wait_managed(self, manager):
        """Waits until the window manager has taken the screen."""
        def managing():
            if manager.poll() is not None:
                raise RuntimeError(f"{self.NAME} ended while starting:\n{self.log_tail()}")
            return self._property(self.root, "_NET_SUPPORTING_WM_CHECK")

        wait_until(managing, START_TIMEOUT, what=f"{self.NAME} to manage the screen")

    # -- watching a window go up -----------------------------------------------------------

    def open_connection(self):
        """A further connection of the test's own to the session's X server."""
        saved = os.environ.get("XAUTHORITY")
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]
        try:
            return display.Display(self.display_name)
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved

    def launch_watched(self, title, seconds=0.5, timeout=20):
        """Launches the program and follows its window `title` as it goes up: (the program,
        [the window's positions as seen]); see watch_going_up."""
        return self.watch_going_up(title, self.launch, seconds=seconds, timeout=timeout)

    def watch_going_up(self, title, act, pid=None, seconds=0.5, timeout=20):
        """Calls act(), which starts a program or has one open a window, and follows the
        window `title` of that program (of PID `pid`, else act()'s program) from the moment
        it is mapped: (what act() returned, [the client area's (x, y) each time it was
        seen]), sampled for `seconds` from the mapping on.

        The window is caught as it is created (the root window's SubstructureNotify), so its
        own MapNotify comes in as it happens. Seen means viewable inside a frame at least as
        large as the window: a manager may map its frame at 1 x 1 before it places it."""
        watcher = self.open_connection()
        try:
            root = watcher.screen().root
            root.change_attributes(event_mask=X.SubstructureNotifyMask)
            watcher.sync()
            result = act()
            if pid is None:
                pid = result.pid
            pid_atom = watcher.intern_atom("_NET_WM_PID")
            deadline = time.monotonic() + timeout
            client = None
            while client is None:
                if time.monotonic() > deadline:
                    raise AssertionError(f"no window {title!r} of PID {pid} mapped in {timeout} s")
                if not watcher.pending_events():
                    if result is not None and not result.alive():
                        raise AssertionError(f"PID {pid} ended before it showed a window")
                    time.sleep(0.0005)
                    continue
                event = watcher.next_event()
                try:
                    if event.type == X.CreateNotify and event.parent == root and not event.override:
                        event.window.change_attributes(event_mask=X.StructureNotifyMask)
                        watcher.sync()
                        # Mapped before it could be watched: it is followed from now on.
                        mapped = event.window.get_attributes().map_state != X.IsUnmapped
                    elif event.type == X.MapNotify and event.window == event.event:
                        mapped = True
                    else:
                        continue
                    if not mapped:
                        continue
                    owner = event.window.get_full_property(pid_atom, X.AnyPropertyType)
                    if owner and owner.value[0] == pid and self._title(
                            self.window_object(event.window.id)) == title:
                        client = event.window
                except Exception:
                    continue  # a window that went away meanwhile

            seen = []
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                try:
                    sample = self._seen_at(root, client)
                except Exception:
                    sample = None
                if sample is not None:
                    seen.append(sample)
                time.sleep(0.0005)
            return result, seen
        finally:
            watcher.close()

    @staticmethod
    def _seen_at(root, client):
        """The client's absolute position if it can be seen, else None."""
        if client.get_attributes().map_state != X.IsViewable:
            return None
        top = client
        while True:
            parent = top.query_tree().parent
            if parent == root:
                break
            top = parent
        size = client.get_geometry()
        outer = top.get_geometry()
        if outer.width < size.width or outer.height < size.height:
            return None
        origin = client.translate_coords(root, 0, 0)
        return (-origin.x, -origin.y)

    # -- ending ------------------------------------------------------------------------------

    def __exit__(self, *exc):
        tmp, self.tmp = self.tmp, None  # kept until every process that may use it is gone
        runtime = getattr(self, "runtime", None)
        try:
            super().__exit__(*exc)
        finally:
            if runtime:
                end_runtime_processes(runtime)
            if tmp:
                shutil.rmtree(tmp, ignore_errors=True)
        return False


class X11Desktop(Desktop):
    """A window manager on an Xvfb of the session's own."""

    def manager_command(self):
        raise NotImplementedError

    def manager_env(self):
        return self.env

    def _start(self):
        self._connect(lambda: XSession._start(self))  # Xvfb, HOME, XDG_RUNTIME_DIR
        # The bus comes after the X server: KDE's services it starts want a DISPLAY.
        self._start_bus()
        self.manager = self._spawn(self.manager_command(), self.NAME, self.manager_env())
        self.wait_managed(self.manager)
        self.wm = True


class MetacityX11(X11Desktop):
    NAME = "metacity"

    def manager_command(self):
        return [required("metacity"), "--no-composite"]


class MutterX11(X11Desktop):
    NAME = "mutter-x11"

    @classmethod
    def unavailable(cls):
        if "--x11" not in mutter_options():
            return ("this mutter has no X11 session (no --x11; mutter 51 is a Wayland "
                    "compositor only)")
        return None

    def manager_command(self):
        return mutter_command("--x11", "--replace")


class KWinX11(X11Desktop):
    NAME = "kwin-x11"

    def manager_command(self):
        return [required("kwin_x11"), "--replace"]

    def manager_env(self):
        return dict(self.env, QT_QPA_PLATFORM="xcb")


class WaylandDesktop(Desktop):
    """A headless Wayland compositor that starts XWayland and, in it, a small program that
    tells the session the compositor's DISPLAY, XAUTHORITY and WAYLAND_DISPLAY; the
    programs get all three, as on a Wayland desktop."""

    def compositor_command(self, child):
        raise NotImplementedError

    def compositor_env(self):
        return self.env

    def _start_server(self):
        self._start_bus()
        told = os.path.join(self.tmp, "desktop-environment")
        child = os.path.join(self.tmp, "tell-environment")
        with open(child, "w") as f:
            f.write(f'#!/bin/sh\nenv -0 > "{told}.part" && mv "{told}.part" "{told}"\n'
                    "exec sleep 86400\n")
        os.chmod(child, 0o755)
        self.compositor = self._spawn(self.compositor_command(child), self.NAME,
                                      self.compositor_env())

        def environment():
            if self.compositor.poll() is not None:
                raise RuntimeError(f"{self.NAME} ended while starting:\n{self.log_tail()}")
            try:
                with open(told, "rb") as f:
                    pairs = [item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item]
            except FileNotFoundError:
                return None
            return {k.decode(): v.decode() for k, v in pairs}

        told_env = wait_until(environment, START_TIMEOUT, what=f"{self.NAME} to start XWayland")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"):
            if told_env.get(name):
                self.env[name] = told_env[name]
        if "DISPLAY" not in self.env:
            raise RuntimeError(f"{self.NAME} started no XWayland")
        # The test's own connection, opened next, needs XWayland's cookie too.
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]
        return self.env["DISPLAY"]

    def _start_compositor(self):
        """Starts the compositor and its XWayland as XSession starts a server, and connects
        to it; this process's XAUTHORITY stays as it was."""
        saved = os.environ.get("XAUTHORITY")
        try:
            self._connect(lambda: XSession._start(self))
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved

    def xwayland_screen(self):
        """The size XWayland's screen has once the compositor has set it up."""
        return SCREEN

    def _start(self):
        self._start_compositor()
        wait_until(lambda: self.screen_size() == self.xwayland_screen(), START_TIMEOUT,
                   what=f"XWayland's screen to have {self.NAME}'s output size")
        self.wait_managed(self.compositor)
        self.wm = True


class MutterWayland(WaylandDesktop):
    NAME = "mutter-wayland"

    def monitor_size(self):
        """The virtual monitor's size in device pixels."""
        return SCREEN

    def compositor_command(self, child):
        width, height = self.monitor_size()
        return mutter_command("--wayland", "--headless", "--virtual-monitor",
                              f"{width}x{height}", child=child)


class KWinWayland(WaylandDesktop):
    NAME = "kwin-wayland"

    def compositor_command(self, child):
        # Debian's kwin_wayland carries a file capability that a container may refuse to
        # run; a copy has none, and keeps its name, which KWin goes by.
        folder = os.path.join(self.tmp, "bin")
        os.mkdir(folder)
        kwin = os.path.join(folder, "kwin_wayland")
        shutil.copy(required("kwin_wayland"), kwin)
        return [kwin, "--virtual", "--xwayland", "--width", str(SCREEN[0]),
                "--height", str(SCREEN[1]), "--no-lockscreen", "--no-kactivities", child]


DESKTOPS = {cls.NAME: cls for cls in (MetacityX11, MutterX11, MutterWayland, KWinX11, KWinWayland)}
