# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""A desktop's appearance settings, privately: an X server under metacity, a session bus of
its own, and the real desktop portal (xdg-desktop-portal) with GNOME's backend
(xdg-desktop-portal-gtk, reading GNOME's settings through dconf) or KDE's
(xdg-desktop-portal-kde, reading kdeglobals); or no portal at all.

GNOME's settings change as a user changes them, with `gsettings set`. KDE's colour scheme
changes as Plasma's colour settings change it (switch_kde_scheme): the scheme's colours written
into $XDG_CONFIG_HOME/kdeglobals, its name as General/ColorScheme except for the default scheme,
Breeze Light, whose name the settings leave out, and then the signals they send: KDE's settings'
own that those keys changed, on which the portal's KDE backend tells the change, and
org.kde.KGlobalSettings.notifyChange(0 = palette changed, 0) on /KGlobalSettings.

A portal that is running but late is a stand-in of this file's own (run as a program, see
serve_late_portal): it owns the portal's name on the session bus and holds its first answer
back for a while, as a portal whose main loop is busy does, then answers every question.
"""

import os
import re
import subprocess
import sys
import time

import pngimage
from x11harness import XSession, read_portal_setting, read_startup_line, stop_process, wait_until

PORTAL = "/usr/libexec/xdg-desktop-portal"
SCHEMES = "/usr/share/color-schemes"
DEFAULT_SCHEME = "BreezeLight"  # Plasma's
# A spot of the window's client area that no control covers.
BACKGROUND = (20, 95)
START_BUTTON = (8, 8, 89, 33)  # the Start button: x, y, width, height


def scheme_colour(scheme, group, key):
    """A colour from one of Debian's KDE colour scheme files, as (r, g, b)."""
    section = None
    with open(os.path.join(SCHEMES, f"{scheme}.colors")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line[1:-1]
            elif section == group and line.startswith(key + "="):
                return tuple(int(v) for v in line.split("=", 1)[1].split(","))
    raise KeyError(f"{scheme}: [{group}] {key}")


def write_kde_scheme(config, scheme):
    """kdeglobals in the folder `config` as Plasma's colour settings leave it for a scheme: the
    scheme's colour groups, and its name as General/ColorScheme but for Breeze Light's."""
    keep = False
    out = []
    with open(os.path.join(SCHEMES, f"{scheme}.colors")) as f:
        for line in f:
            if line.startswith("["):
                name = line.strip()[1:-1]
                keep = name.startswith(("Colors:", "ColorEffects:")) or name == "WM"
            if keep:
                out.append(line.rstrip("\n"))
    if scheme != DEFAULT_SCHEME:  # the default's name is left out
        out += ["", "[General]", f"ColorScheme={scheme}"]
    with open(os.path.join(config, "kdeglobals"), "w") as f:
        f.write("\n".join(out) + "\n")


def write_kde_portal_choice(config):
    """What a Plasma session tells the desktop portal, in the folder `config`: KDE's backend
    for every interface, Settings among them (Plasma's own kde-portals.conf, from
    plasma-workspace). xdg-desktop-portal reads it from 1.17 on; without it, Debian 13's takes
    the settings from GTK's backend, not KDE's. Earlier ones choose by the backends' UseIn."""
    folder = os.path.join(config, "xdg-desktop-portal")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "kde-portals.conf"), "w") as f:
        f.write("[preferred]\ndefault=kde\n")


def tell_kde_change(env, key, change, theme_signal=None):
    """What Plasma's settings send once they have written a General key of kdeglobals: KConfig's
    ConfigChanged for it (KDE's portal then sends SettingChanged), a signal to KDE's Qt themes
    where there is one (`theme_signal` on /KDEPlatformTheme), then notifyChange of that kind of
    change (`change`: 0 = palette, 1 = fonts) to every KDE program, on the session's bus."""
    import dbus
    import dbus.lowlevel
    bus = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])
    try:
        notice = dbus.lowlevel.SignalMessage("/kdeglobals", "org.kde.kconfig.notify",
                                             "ConfigChanged")
        notice.append(dbus.Dictionary(
            {"General": dbus.Array([dbus.ByteArray(key.encode())], signature="ay")},
            signature="saay"))
        bus.send_message(notice)
        if theme_signal:
            bus.send_message(dbus.lowlevel.SignalMessage(
                "/KDEPlatformTheme", "org.kde.KDEPlatformTheme", theme_signal))
        notify = dbus.lowlevel.SignalMessage("/KGlobalSettings", "org.kde.KGlobalSettings",
                                             "notifyChange")
        notify.append(dbus.Int32(change), dbus.Int32(0))
        bus.send_message(notify)
        bus.flush()
    finally:
        bus.close()


def switch_kde_scheme(env, config, scheme):
    """KDE's colour scheme switched as Plasma's colour settings switch it, signal for signal as
    Plasma 6.3's plasma-apply-colorscheme was seen to: kdeglobals written, then the signals that
    General/ColorScheme changed (also where the name is left out) and the palette with it."""
    write_kde_scheme(config, scheme)
    tell_kde_change(env, "ColorScheme", 0)


def rgb_at(data, width, x, y):
    i = 3 * (y * width + x)
    return tuple(data[i:i + 3])


PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
# What the late stand-in answers: dark, no high contrast; anything else it does not know.
LATE_ANSWERS = {("org.freedesktop.appearance", "color-scheme"): ("u", 1),
                ("org.freedesktop.appearance", "contrast"): ("u", 0),
                ("org.gnome.desktop.a11y.interface", "high-contrast"): ("b", False)}


class PortalSession(XSession):
    """desktop is "gnome", "kde", or None for a session bus with no portal on it. late, in
    seconds, puts the late stand-in on the bus instead of the real portal, under GNOME."""

    def __init__(self, desktop, wm=True, late=None, env=None):
        super().__init__(wm=wm)
        self.desktop = desktop
        self.late = late
        self.extra_env = env or {}

    def _start(self):
        super()._start()  # Xvfb and metacity
        self.config = os.path.join(self.tmp, "config")
        os.mkdir(self.config, 0o700)
        self.env["XDG_CONFIG_HOME"] = self.config
        if self.desktop == "gnome":
            self.env.update(XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="dconf")
        elif self.desktop == "kde":
            self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5")
            self.write_kde_scheme(DEFAULT_SCHEME)
            write_kde_portal_choice(self.config)
        for name, value in self.extra_env.items():  # None leaves a variable out
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        # After the environment is complete: what the bus starts for the session inherits it.
        self.start_session_bus()
        if self.late is not None:
            self._start_late_portal()
            return
        if self.desktop is None:
            return
        self.portal_log = os.path.join(self.tmp, "portal.log")
        with open(self.portal_log, "wb") as log:
            self.processes.append(subprocess.Popen(
                [PORTAL], env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True))
        wait_until(lambda: self.read("org.freedesktop.appearance", "color-scheme") is not None, 30,
                   interval=0.2, what="the portal to answer")

    def _start_late_portal(self):
        self.late_stamp = os.path.join(self.tmp, "asked")
        read_fd, write_fd = os.pipe()
        portal = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "late-portal", str(self.late),
             self.late_stamp, str(write_fd)],
            env=self.env, pass_fds=[write_fd], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(portal)
        os.close(write_fd)
        read_startup_line(read_fd, portal, "the late portal")

    def watch_reads(self):
        """Starts recording every Settings.Read on the bus and its answer (dbus-monitor); hand
        what it returns to read_delays."""
        path = os.path.join(self.tmp, f"reads-{len(self.processes)}.txt")
        with open(path, "w") as out:
            monitor = subprocess.Popen(
                ["dbus-monitor", "--session",
                 f"type='method_call',interface='{SETTINGS}',member='Read'",
                 "type='method_return'", "type='error'"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                start_new_session=True)
        self.processes.append(monitor)

        def monitoring():
            with open(path) as f:
                return "member=NameLost" in f.read()  # it has become a monitor
        wait_until(monitoring, 10, what="dbus-monitor")
        return monitor, path

    @staticmethod
    def read_delays(watch):
        """How long each Read recorded took to be answered, in seconds, in the order asked;
        None for one not answered."""
        monitor, path = watch
        stop_process(monitor)
        asked, answered = {}, {}
        call = re.compile(r"^method call time=([\d.]+) sender=(\S+) -> .* serial=(\d+) .*member=Read$")
        reply = re.compile(r"^(?:method return|error) time=([\d.]+) .*-> destination=(\S+) .*reply_serial=(\d+)")
        with open(path) as f:
            for line in f:
                if found := call.match(line):
                    asked[(found[2], found[3])] = float(found[1])
                elif found := reply.match(line):
                    answered[(found[2], found[3])] = float(found[1])
        return [answered[key] - when if key in answered else None
                for key, when in sorted(asked.items(), key=lambda item: item[1])]

    def late_portal_asked(self):
        """When (time.monotonic) the late stand-in got its first question, or None."""
        try:
            with open(self.late_stamp) as f:
                return float(f.read())
        except (OSError, ValueError):
            return None

    # -- the portal and the desktops' settings ----------------------------------------------

    def read(self, group, key):
        """The portal's answer to Settings.Read, as gdbus prints it; None when it fails."""
        return read_portal_setting(self.env, group, key, timeout=10)

    def gsettings(self, schema, key, value):
        self.run("gsettings", "set", schema, key, value)

    def gnome(self, scheme="default", high_contrast=False):
        """GNOME's style, set as its settings set it, and waited for in the portal."""
        self.gsettings("org.gnome.desktop.interface", "color-scheme", scheme)
        self.gsettings("org.gnome.desktop.a11y.interface", "high-contrast",
                       "true" if high_contrast else "false")
        number = {"default": 0, "prefer-dark": 1, "prefer-light": 2}[scheme]
        wait_until(lambda: f"uint32 {number}" in (self.read("org.freedesktop.appearance", "color-scheme") or ""),
                   10, what=f"the portal to tell {scheme}")

    def write_kde_scheme(self, scheme):
        """kdeglobals as Plasma's colour settings leave it for a scheme."""
        write_kde_scheme(self.config, scheme)

    def kde(self, scheme):
        """KDE's colour scheme changed while programs run, as Plasma's settings change it."""
        switch_kde_scheme(self.env, self.config, scheme)

    def portal_running(self):
        out = subprocess.run(["pgrep", "-f", "^" + PORTAL], capture_output=True, text=True).stdout.split()
        mine = []
        for pid in out:
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if f"XDG_RUNTIME_DIR={self.runtime}".encode() in f.read().split(b"\0"):
                        mine.append(int(pid))
            except OSError:
                pass
        return mine

    # -- reading the window --------------------------------------------------------------------

    def client(self, wid):
        width, height = self.geometry(wid)[2:]
        return self.pixels(wid, 0, 0, width, height), width, height

    def save_png(self, wid, path):
        """The window's client area as a PNG, for a person to look at."""
        data, width, _ = self.client(wid)
        pngimage.write_rgb(path, data, width)


def serve_late_portal(late, stamp, ready_fd):
    """The portal's Settings.Read on the session bus, its first answer held back for late
    seconds as by a busy main loop: the questions that come meanwhile wait with it. Writes the
    time.monotonic() of the first question to stamp (the clock is the machine's, the same in
    every process), and a line to ready_fd once it owns the portal's name."""
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    kinds = {"u": dbus.UInt32, "b": dbus.Boolean}

    class Settings(dbus.service.Object):
        held = False

        @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
        def Read(self, group, key):
            if not self.held:
                self.held = True
                with open(stamp, "w") as f:
                    f.write(repr(time.monotonic()))
                time.sleep(late)
            if (group, key) not in LATE_ANSWERS:
                raise dbus.exceptions.DBusException(
                    "Requested setting not found", name="org.freedesktop.portal.Error.NotFound")
            kind, value = LATE_ANSWERS[(group, key)]
            # In two variants, as the real portal answers.
            return kinds[kind](value, variant_level=2)

    name = dbus.service.BusName(PORTAL_NAME, bus, do_not_queue=True)
    settings = Settings(bus, PORTAL_PATH)
    os.write(ready_fd, b"ready\n")
    os.close(ready_fd)
    GLib.MainLoop().run()


if __name__ == "__main__" and len(sys.argv) == 5 and sys.argv[1] == "late-portal":
    serve_late_portal(float(sys.argv[2]), sys.argv[3], int(sys.argv[4]))
