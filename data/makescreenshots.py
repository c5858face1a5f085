# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""Makes the screenshots the metainfo shows: the built program's window as GNOME shows it.

    /usr/bin/python3 data/makescreenshots.py BUILD_DIR OUT_DIR

writes OUT_DIR/<name>.png for every screenshot in SHOTS (data/screenshots is where they are
committed; `cmake --build build --target screenshots` writes them there).

Each is taken in a GNOME session of its own: GNOME's compositor, mutter, on Wayland, headless,
with one monitor at a scale of 3 device pixels to the pixel, as a GNOME user with a large
screen has it. The program goes the way it goes on that desktop (through XWayland, an X11
window framed by mutter), so the die's pixels are 3 x 3 blocks and the window with its frame
is wider than the 624 pixels the app stores ask for. What is taken is mutter's own output,
read through its screen-cast interface (org.gnome.Mutter.ScreenCast) and PipeWire: the
window as the user sees it.

The committed screenshots come from one setup, STATED_SETUP (Debian 13's GNOME 48); anywhere
else the same session is made with that machine's mutter and Qt, which draw a little
differently (stated_setup_missing() says why a machine is not that setup).

What the session takes from the machine is pinned, so that what else is installed does not
reach the pictures: GNOME's settings the compositor reads (a key file of the session's own);
the system's configuration folders (none: /etc/xdg holds what packages add, such as scripts
run as XWayland starts, and GTK's and Qt's settings); what GNOME's settings daemon tells X11
programs at this scale (XSETTINGS and the resource database, set here, with GNOME's
defaults); the fonts (screenshot-fonts.conf as the only font configuration: the program and
the title bars in Cantarell, GNOME's font on Debian, DejaVu Sans for anything else); the icon
and cursor themes (Adwaita only); Qt's platform theme (GTK 3's, which a GNOME user has:
libqt6gui6 recommends it; Qt takes that plugin before its own GNOME theme whenever it is
installed) and style (Fusion, as that theme asks); GTK 4's renderer for mutter's title bars
(cairo, which needs no graphics driver); and the session bus, which starts nothing by itself
(no settings portal, no settings daemon), so the program sees GNOME's default light
appearance through GTK.

The window is taken with its title bar, frame, rounded corners and shadow, once over black
and once over white; the two give each pixel's colour and opacity, so the picture is
transparent outside the window and its shadow, and is cropped to what is not transparent.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from Xlib import X, Xatom, protocol  # noqa: E402

import desktops  # noqa: E402
import pngimage  # noqa: E402
import x11harness  # noqa: E402
from x11harness import FACE_SIZE, wait_until  # noqa: E402

SCALE = 3
# The virtual monitor, in device pixels: 1280 x 720 pixels at the scale.
SCREEN = (3840, 2160)
FONTS = os.path.join(HERE, "screenshot-fonts.conf")
FONT_PACKAGES = {"/usr/share/fonts/truetype/dejavu": "fonts-dejavu-core",
                 "/usr/share/fonts/opentype/cantarell": "fonts-cantarell"}
# Qt's GTK 3 platform theme (qt6-gtk-platformtheme), which Qt takes first on GNOME.
PLATFORM_THEME = "gtk3"
PLATFORM_THEME_PLUGINS = ("/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so",
                          "/usr/lib/aarch64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so")
# What the session needs beyond the test suite's desktops, by program: Debian package.
SESSION_PROGRAMS = {"mutter": "mutter", "Xwayland": "xwayland", "dbus-daemon": "dbus",
                    "pipewire": "pipewire-bin", "wireplumber": "wireplumber",
                    "gst-launch-1.0": "gstreamer1.0-tools"}
# The Czech desktop the program's words are written for; the question's buttons are Qt's own.
LANGUAGE = {"LANG": "cs_CZ.UTF-8", "LANGUAGE": "cs"}
# The face the die is stopped on.
THROWN_FACE = 5
QUESTION_TITLE = "Konec"
MARGIN = 150  # room round a window for its shadow, in device pixels
CAPTURE_TIMEOUT = 30

# The one setup the committed screenshots are taken in and compared in pixel for pixel.
STATED_SETUP = ("Debian 13 with GNOME 48: mutter 48 on Wayland (headless) at scale 3, the "
                "program through XWayland, Qt 6.8 with its GTK 3 platform theme")
STATED_DEBIAN = "13"
STATED_MUTTER = 48

# What GNOME's settings daemon (gsd-xsettings) tells X11 programs with GNOME's defaults at
# this scale: through XSETTINGS to GTK (and so to mutter's title bars and to Qt's GTK 3
# theme), and through the resource database to Xft and Qt. DPI in 1024ths.
XSETTINGS = {
    "Gdk/WindowScalingFactor": SCALE,
    "Gdk/UnscaledDPI": 96 * 1024,
    "Xft/DPI": 96 * 1024 * SCALE,
    "Xft/Antialias": 1,
    "Xft/Hinting": 1,
    "Xft/HintStyle": "hintslight",
    "Xft/RGBA": "none",
    "Net/ThemeName": "Adwaita",
    "Net/IconThemeName": "Adwaita",
    "Gtk/FontName": "Cantarell 11",
    "Gtk/DecorationLayout": "appmenu:close",
    "Gtk/CursorThemeName": "Adwaita",
    "Gtk/CursorThemeSize": 24,
    "Net/EnableAnimations": 1,
}
RESOURCES = (f"Xft.dpi:\t{96 * SCALE}\nXft.antialias:\t1\nXft.hinting:\t1\n"
             "Xft.hintstyle:\thintslight\nXft.rgba:\tnone\nXcursor.theme:\tAdwaita\n"
             "Xcursor.size:\t24\n")
# GNOME's settings mutter reads, at GNOME's defaults: a machine's overrides of the schemas'
# defaults do not apply.
GSETTINGS = """[org/gnome/mutter]
experimental-features=@as []
center-new-windows=false
attach-modal-dialogs=false
edge-tiling=false
[org/gnome/desktop/wm/preferences]
button-layout='appmenu:close'
titlebar-uses-system-font=true
action-double-click-titlebar='toggle-maximize'
[org/gnome/desktop/interface]
font-name='Cantarell 11'
cursor-theme='Adwaita'
cursor-size=24
color-scheme='default'
enable-animations=true
"""
# A session bus that starts nothing by itself.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={runtime}</listen>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def os_release():
    values = {}
    try:
        with open("/etc/os-release") as f:
            for line in f:
                key, _, value = line.strip().partition("=")
                values[key] = value.strip('"')
    except OSError:
        pass
    return values


def mutter_major():
    """The installed mutter's major version, or None."""
    if shutil.which("mutter") is None:
        return None
    out = subprocess.run(["mutter", "--version"], capture_output=True, text=True,
                         timeout=30).stdout
    found = re.search(r"mutter (\d+)", out)
    return int(found.group(1)) if found else None


def session_missing():
    """Why this machine cannot make the session at all, or None."""
    for program, package in SESSION_PROGRAMS.items():
        if shutil.which(program) is None:
            return f"{program} is not installed (package {package})"
    for folder, package in FONT_PACKAGES.items():
        if not os.path.isdir(folder):
            return f"{folder} is missing (package {package})"
    if not any(os.path.exists(p) for p in PLATFORM_THEME_PLUGINS):
        return "Qt's GTK 3 platform theme is not installed (package qt6-gtk-platformtheme)"
    return None


def stated_setup_missing():
    """Why this machine is not STATED_SETUP, or None when it is."""
    missing = session_missing()
    if missing:
        return missing
    release = os_release()
    if release.get("ID") != "debian" or release.get("VERSION_ID") != STATED_DEBIAN:
        return (f"this is {release.get('PRETTY_NAME', 'not Debian')}, not Debian "
                f"{STATED_DEBIAN}")
    major = mutter_major()
    if major != STATED_MUTTER:
        return f"this is mutter {major}, not mutter {STATED_MUTTER}"
    return None


def xsettings_data(settings, serial=0):
    """The _XSETTINGS_SETTINGS property's bytes (freedesktop.org's XSETTINGS format), in the
    machine's byte order."""
    little = sys.byteorder == "little"
    order = "<" if little else ">"

    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    out = struct.pack(order + "B3xII", 0 if little else 1, serial, len(settings))
    for name, value in settings.items():
        key = name.encode()
        kind = 0 if isinstance(value, int) else 1
        out += struct.pack(order + "BxH", kind, len(key)) + pad(key) + struct.pack(order + "I", 0)
        if kind == 0:
            out += struct.pack(order + "i", value)
        else:
            text = value.encode()
            out += struct.pack(order + "I", len(text)) + pad(text)
    return out


class ScreenCast:
    """mutter's output, read through org.gnome.Mutter.ScreenCast: one stream of the monitor,
    without the pointer, and a reader (GStreamer's pipewiresrc) for each picture."""

    def __init__(self, session):
        import dbus
        import dbus.mainloop.glib
        from gi.repository import GLib

        self.session = session
        self.bus = dbus.bus.BusConnection(session.env["DBUS_SESSION_BUS_ADDRESS"],
                                          mainloop=dbus.mainloop.glib.DBusGMainLoop())
        name = "org.gnome.Mutter.ScreenCast"
        wait_until(lambda: self.bus.name_has_owner(name), desktops.START_TIMEOUT,
                   what="mutter's screen-cast interface")
        cast = dbus.Interface(self.bus.get_object(name, "/org/gnome/Mutter/ScreenCast"),
                              "org.gnome.Mutter.ScreenCast")
        path = cast.CreateSession({})
        self.cast = dbus.Interface(self.bus.get_object(name, path),
                                   "org.gnome.Mutter.ScreenCast.Session")
        stream = self.cast.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)})  # hidden
        nodes = []
        loop = GLib.MainLoop()

        def added(node):
            nodes.append(int(node))
            loop.quit()

        match = self.bus.add_signal_receiver(added, "PipeWireStreamAdded",
                                             "org.gnome.Mutter.ScreenCast.Stream", name, stream)
        self.cast.Start()
        timer = GLib.timeout_add(desktops.START_TIMEOUT * 1000, loop.quit)
        loop.run()
        GLib.source_remove(timer)
        match.remove()
        if not nodes:
            raise RuntimeError("mutter's screen cast gave no PipeWire stream:\n"
                               + session.log_tail())
        self.node = nodes[0]

    def picture(self):
        """The whole output as RGB bytes, SCREEN[0] x SCREEN[1]."""
        out = os.path.join(self.session.tmp, "picture.rgb")
        result = subprocess.run(
            ["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.node}", "num-buffers=1",
             "!", "videoconvert", "!",
             f"video/x-raw,format=RGB,width={SCREEN[0]},height={SCREEN[1]}",
             "!", "filesink", f"location={out}"],
            env=self.session.env, capture_output=True, text=True, timeout=CAPTURE_TIMEOUT)
        if result.returncode != 0:
            raise RuntimeError(f"reading mutter's output failed: {result.stderr}")
        with open(out, "rb") as f:
            data = f.read()
        os.unlink(out)
        if len(data) != SCREEN[0] * SCREEN[1] * 3:
            raise RuntimeError(f"mutter's output came as {len(data)} bytes, not "
                               f"{SCREEN[0]} x {SCREEN[1]} RGB")
        return data

    def close(self):
        try:
            self.cast.Stop()
        except Exception:
            pass
        self.bus.close()


class GnomeWayland(desktops.WaylandDesktop):
    """mutter on Wayland, headless, as in a GNOME session at SCALE, with the session's
    settings; its output read through the screen cast."""

    NAME = "mutter-wayland"

    def __init__(self):
        super().__init__()
        self.cast = None

    def _config(self):
        config = os.path.join(self.tmp, "config")
        if not os.path.isdir(config):
            os.makedirs(os.path.join(config, "glib-2.0", "settings"))
            with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as f:
                f.write(GSETTINGS)
            with open(os.path.join(config, "monitors.xml"), "w") as f:
                # The monitor mutter makes (--virtual-monitor), at the scale.
                f.write(desktops.mutter_monitors(SCALE, SCREEN))
        return config

    def pinned_env(self):
        """What every program of the session gets: the session's own configuration, fonts and
        themes."""
        system_config = os.path.join(self.tmp, "xdg")
        os.makedirs(system_config, exist_ok=True)
        return dict(self.env, XDG_CONFIG_HOME=self._config(), XDG_CONFIG_DIRS=system_config,
                    GSETTINGS_BACKEND="keyfile",
                    FONTCONFIG_FILE=FONTS, XCURSOR_THEME="Adwaita", XCURSOR_SIZE="24",
                    XDG_DATA_DIRS=self._data(), GSK_RENDERER="cairo")

    def _data(self):
        """A data folder with GNOME's icon theme (Adwaita, which also holds the cursors)
        only, and the schemas GSettings needs."""
        data = os.path.join(self.tmp, "share")
        if not os.path.isdir(data):
            os.makedirs(os.path.join(data, "icons"))
            os.makedirs(os.path.join(data, "glib-2.0"))
            os.symlink("/usr/share/icons/Adwaita", os.path.join(data, "icons", "Adwaita"))
            os.symlink("/usr/share/glib-2.0/schemas", os.path.join(data, "glib-2.0", "schemas"))
            # The types of files, by which GTK's image loaders know an SVG icon for one.
            os.symlink("/usr/share/mime", os.path.join(data, "mime"))
        return data

    def compositor_command(self, child):
        return desktops.mutter_command("--wayland", "--headless", "--virtual-monitor",
                                       f"{SCREEN[0]}x{SCREEN[1]}", child=child)

    def compositor_env(self):
        return self.pinned_env()

    def _start_bus(self):
        # mutter starts XWayland only where it can make X's socket folder, as an X server
        # would (world-writable, sticky).
        if not os.path.isdir("/tmp/.X11-unix"):
            try:
                os.mkdir("/tmp/.X11-unix")
                os.chmod("/tmp/.X11-unix", 0o1777)
            except FileExistsError:
                pass
        services = os.path.join(self.tmp, "services")
        os.mkdir(services)
        config = os.path.join(self.tmp, "session-bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(runtime=self.runtime, services=services))
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork",
                                "--nopidfile", f"--print-address={write_fd}"],
                               env=self.env, pass_fds=[write_fd], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
        self.processes.append(bus)
        os.close(write_fd)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = x11harness.read_startup_line(
            read_fd, bus, "the session bus", desktops.START_TIMEOUT)
        # PipeWire and its session manager, for the screen cast.
        self._spawn(["pipewire"], "pipewire", self.env)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")),
                   desktops.START_TIMEOUT, what="PipeWire's socket")
        self._spawn(["wireplumber"], "wireplumber", self.env)

    def _start(self):
        self._start_compositor()
        wait_until(lambda: self.screen_size() == SCREEN, desktops.START_TIMEOUT,
                   what="XWayland's screen to have the monitor's size in device pixels")
        self._settings_manager()
        self.wait_managed(self.compositor)
        self.wm = True
        self.env = self.pinned_env()
        self.cast = ScreenCast(self)
        self._backdrop()

    def __exit__(self, *exc):
        if self.cast is not None:
            self.cast.close()
            self.cast = None
        return super().__exit__(*exc)

    def _settings_manager(self):
        """Owns the screen's XSETTINGS selection for as long as this connection lasts."""
        self.root.change_property(self._atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                  RESOURCES.encode())
        owner = self.root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent,
                                        override_redirect=True)
        settings = self._atom("_XSETTINGS_SETTINGS")
        owner.change_property(settings, settings, 8, xsettings_data(XSETTINGS))
        selection = self._atom("_XSETTINGS_S0")
        owner.set_selection_owner(selection, X.CurrentTime)
        self.dpy.sync()
        if self.dpy.get_selection_owner(selection) != owner:
            raise RuntimeError("another program holds the XSETTINGS selection")
        # Tells GTK programs already running (mutter's title bars) that the settings are here.
        self.root.send_event(
            protocol.event.ClientMessage(
                window=self.root, client_type=self._atom("MANAGER"),
                data=(32, [X.CurrentTime, selection, owner.id, 0, 0])),
            event_mask=X.StructureNotifyMask)
        self.dpy.sync()
        self.settings_owner = owner

    def _backdrop(self):
        """A desktop window under every other, all one colour, which the window's shadow
        falls on."""
        width, height = SCREEN
        self.backdrop = self.root.create_window(0, 0, width, height, 0, X.CopyFromParent,
                                                background_pixel=0)
        self.backdrop.change_property(
            self._atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
            [self._atom("_NET_WM_WINDOW_TYPE_DESKTOP")])
        self.backdrop.set_wm_name("backdrop")
        self.backdrop.map()
        self.dpy.sync()
        wait_until(lambda: self.backdrop.get_attributes().map_state == X.IsViewable, 10,
                   what="the backdrop mapped")

    def screen_pixels(self, rect):
        """What mutter shows in rect (x, y, width, height): RGB bytes."""
        x, y, width, height = rect
        whole = self.cast.picture()
        stride = SCREEN[0] * 3
        return b"".join(whole[(y + row) * stride + x * 3:(y + row) * stride + (x + width) * 3]
                        for row in range(height))

    def set_backdrop(self, pixel):
        """Paints the backdrop one colour (0xRRGGBB) and waits until the screen shows it."""
        self.backdrop.change_attributes(background_pixel=pixel)
        self.backdrop.clear_area(0, 0, 0, 0)
        self.dpy.sync()
        rgb = bytes(((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255))
        wait_until(lambda: self.screen_pixels((0, 0, 1, 1)) == rgb, 20, interval=0.1,
                   what=f"the backdrop in #{pixel:06x}")

    def still_image(self, rect, timeout=20):
        """What the screen shows in rect once two readings agree."""
        last = [None]

        def settled():
            time.sleep(0.1)
            now = self.screen_pixels(rect)
            same = now == last[0]
            last[0] = now
            return same

        wait_until(settled, timeout, what="the screen to stop changing")
        return last[0]


def frame_rect(session, wid):
    x, y, width, height = session.geometry(wid)
    left, right, top, bottom = session.frame_extents(wid)
    return (x - left, y - top, width + left + right, height + top + bottom)


def union(*rects):
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[0] + r[2] for r in rects)
    bottom = max(r[1] + r[3] for r in rects)
    return (left, top, right - left, bottom - top)


def grow(rect, margin, limit):
    x0, y0 = max(rect[0] - margin, 0), max(rect[1] - margin, 0)
    x1 = min(rect[0] + rect[2] + margin, limit[0])
    y1 = min(rect[1] + rect[3] + margin, limit[1])
    return (x0, y0, x1 - x0, y1 - y0)


def unblend(over_black, over_white, width, height):
    """Each pixel's straight colour and opacity, from the same picture over black and over
    white: rows of (r, g, b, a)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            i = 3 * (y * width + x)
            dark, light = over_black[i:i + 3], over_white[i:i + 3]
            # Over white a pixel lets 255 - alpha of the white through; the channels agree
            # but for rounding, so their mean is taken.
            alpha = 255 - round(sum(l - d for d, l in zip(dark, light)) / 3)
            alpha = max(0, min(255, alpha))
            if alpha == 0:
                row.append((0, 0, 0, 0))
            elif alpha == 255:
                row.append((dark[0], dark[1], dark[2], 255))
            else:
                row.append(tuple(min(255, round(c * 255 / alpha)) for c in dark) + (alpha,))
        rows.append(row)
    return rows


def crop_to_content(rows):
    """The rows cut to the smallest box holding every pixel that is not wholly transparent;
    with that box's offset."""
    ys = [y for y, row in enumerate(rows) if any(p[3] for p in row)]
    xs = [x for x in range(len(rows[0])) if any(row[x][3] for row in rows)]
    top, bottom, left, right = ys[0], ys[-1] + 1, xs[0], xs[-1] + 1
    return [row[left:right] for row in rows[top:bottom]], (left, top)


class Shooter:
    """One session and one program in it."""

    def __init__(self, session, program_path):
        self.session = session
        self.faces = {face: x11harness.blocks(picture, SCALE)
                      for face, picture in x11harness.face_pictures().items()}
        # As in a GNOME session: Qt takes its GTK 3 theme, with the Fusion style (as that
        # theme asks), GNOME's icon theme only and the fonts.
        env = dict(LANGUAGE, XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland",
                   QT_QPA_PLATFORMTHEME=PLATFORM_THEME, QT_STYLE_OVERRIDE="Fusion")
        self.program = session.launch(env=env, program=program_path)
        self.window = self.program.wait_window(30)
        session.park_pointer()
        wait_until(lambda: self.face() == 1, 10, what="face 1 on the die")

    def at(self, point):
        """A point of the client area in device pixels."""
        return (point[0] * SCALE + SCALE // 2, point[1] * SCALE + SCALE // 2)

    def click(self, point):
        self.session.click(self.window, self.at(point))

    def face(self):
        """The face the die shows, 1 to 6, or 0 for anything else."""
        x, y = x11harness.DIE_PICTURE
        side = FACE_SIZE * SCALE
        shown = self.session.pixels(self.window, x * SCALE, y * SCALE, side, side)
        return next((face for face, picture in self.faces.items() if picture == shown), 0)

    def throw(self, face, tries=10):
        """Start, then Stop as soon as the die shows `face`, until it stays on it."""
        for _ in range(tries):
            self.click(x11harness.START)
            wait_until(lambda: self.face() == face, 20, interval=0.005,
                       what=f"face {face} while rolling")
            self.click(x11harness.STOP)
            time.sleep(0.3)  # past the next tick: the die has stopped or rolled on
            if self.face() == face:
                return
        raise RuntimeError(f"the die did not stop on {face} in {tries} throws")

    def ask(self):
        """Konec; the question's window, framed and still."""
        self.click(x11harness.KONEC)
        box = wait_until(lambda: self.session.find_window(QUESTION_TITLE, self.program.pid), 10,
                         what="the quit question")
        wait_until(lambda: self.session.frame_extents(box) is not None, 10,
                   what="the question framed")
        self.session.wait_still(box, 10)
        return box

    def take(self, windows):
        """The windows with their frames and shadows over a transparent background."""
        session = self.session
        session.park_pointer()
        area = grow(union(*(frame_rect(session, w) for w in windows)), MARGIN, SCREEN)
        session.set_backdrop(0x000000)
        dark = session.still_image(area)
        session.set_backdrop(0xFFFFFF)
        light = session.still_image(area)
        rows, _ = crop_to_content(unblend(dark, light, area[2], area[3]))
        if len(rows) == area[3] or len(rows[0]) == area[2]:
            raise RuntimeError("the picture fills all that was read: the shadow may reach "
                               "further (MARGIN), or nothing round the window is transparent")
        return rows


def thrown(shooter):
    shooter.throw(THROWN_FACE)
    return shooter.take([shooter.window])


def question(shooter):
    return shooter.take([shooter.window, shooter.ask()])


# The screenshots by name, each with how the window is brought to it.
SHOTS = {"thrown": thrown, "question": question}


def make(program_path, out_dir, names=None):
    """Writes OUT_DIR/<name>.png for each screenshot; {name: its path}."""
    missing = session_missing()
    if missing:
        raise RuntimeError(f"the screenshots cannot be taken here: {missing}")
    os.makedirs(out_dir, exist_ok=True)
    written = {}
    for name in names or SHOTS:
        with GnomeWayland() as session:
            shooter = Shooter(session, program_path)
            rows = SHOTS[name](shooter)
        path = os.path.join(out_dir, f"{name}.png")
        pngimage.write(path, rows)
        written[name] = path
    return written


def main(argv):
    if len(argv) != 3:
        print("usage: makescreenshots.py BUILD_DIR OUT_DIR", file=sys.stderr)
        return 2
    missing = stated_setup_missing()
    if missing:
        print(f"makescreenshots.py: not {STATED_SETUP} ({missing}): these pictures are not "
              "the ones to commit", file=sys.stderr)
    for name, path in make(os.path.join(argv[1], "ruvelka"), argv[2]).items():
        width, height = pngimage.size(path)
        print(f"{path}: {width} x {height}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
