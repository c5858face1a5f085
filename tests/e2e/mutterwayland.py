# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""GNOME's mutter as a headless Wayland compositor at a scale of the session's choosing, and
mutter's own output read back in device pixels.

The scale is the user's setting as GNOME keeps it: monitors.xml in the session's own config
folder, for mutter's virtual monitor; a fractional one holds where GSettings
org.gnome.mutter experimental-features has 'scale-monitor-framebuffer' (GNOME's "fractional
scaling"), given here through a keyfile GSettings backend in the same folder. The virtual
monitor has SCREEN's size times the scale in device pixels, so the desktop's layout is SCREEN
at every scale.

mutter's output is read through its screen-cast interface (org.gnome.Mutter.ScreenCast) and
PipeWire: a PipeWire daemon and its session manager of the session's own, and one frame taken
from the stream with GStreamer's pipewiresrc. Debian: mutter, xwayland, dbus, pipewire,
wireplumber, gstreamer1.0-pipewire, gstreamer1.0-tools, gstreamer1.0-plugins-base,
python3-dbus.
"""

import os
import re
import subprocess
import time

from desktops import SCREEN, START_TIMEOUT, MutterWayland, mutter_monitors, required
from x11harness import FACE_COLOURS, FACE_SIZE, face_pictures, read_portal_setting, wait_until
from xsettings import SettingsDaemon

PORTAL = "/usr/libexec/xdg-desktop-portal"
MUTTER_SETTINGS = "[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n"


def device_size(scale):
    """The output's size in device pixels at a scale."""
    return (round(SCREEN[0] * scale), round(SCREEN[1] * scale))


class MutterScaledWayland(MutterWayland):
    """mutter headless on Wayland, with XWayland, at `scale`; settings as a GNOME user's, in
    the session's own config folder, and told X11 programs as GNOME's settings daemon tells
    them (`xsettings`, a SettingsDaemon: the scale mutter has them draw at, the text size,
    the button layout). `settings` adds lines of GSettings keyfile groups (a dict of group to
    {key: GVariant text})."""

    NAME = "mutter-wayland"

    def __init__(self, scale, settings=None, portal=False):
        super().__init__()
        self.scale = scale
        self.settings = settings or {}
        self.portal = portal
        self.cast = None
        self.xsettings = None

    # -- starting -------------------------------------------------------------------------------

    def _write_config(self):
        config = os.path.join(self.env["HOME"], ".config")
        os.makedirs(os.path.join(config, "glib-2.0", "settings"), exist_ok=True)
        with open(os.path.join(config, "monitors.xml"), "w") as f:
            f.write(mutter_monitors(self.scale, device_size(self.scale), logical=True))
        keyfile = MUTTER_SETTINGS
        for group, keys in self.settings.items():
            keyfile += f"[{group}]\n" + "".join(f"{k}={v}\n" for k, v in keys.items())
        with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as f:
            f.write(keyfile)
        self.env["XDG_CONFIG_HOME"] = config
        self.env["GSETTINGS_BACKEND"] = "keyfile"

    def _start_bus(self):
        self._write_config()
        if self.portal:
            # A GNOME session's: the portal takes its GTK backend.
            self.env["XDG_CURRENT_DESKTOP"] = "GNOME"
        super()._start_bus()
        # PipeWire before mutter, which connects to it for a screen cast.
        self.start_logged(required("pipewire"), "pipewire")
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")),
                   START_TIMEOUT, what="PipeWire's socket")
        self.start_logged(required("wireplumber"), "wireplumber")

    def start_logged(self, program, name):
        return self._spawn([program], name)

    def monitor_size(self):
        return device_size(self.scale)

    def x11_scale(self):
        """The scale mutter has X11 programs draw at, as it tells it (org.gnome.Mutter.X11,
        mutter 47 on); 1 where it tells none (mutter 43), or not yet."""
        told = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.gnome.Mutter.X11",
             "--object-path", "/org/gnome/Mutter/X11",
             "--method", "org.freedesktop.DBus.Properties.Get", "org.gnome.Mutter.X11",
             "UiScalingFactor"], env=self.env, capture_output=True, text=True, timeout=30)
        found = told.returncode == 0 and re.search(r"<([0-9.]+)>", told.stdout)
        return float(found[1]) if found else 1

    def xwayland_screen(self):
        # mutter 48 draws X11 programs at 1 and resamples them to the monitor's scale: XWayland's
        # screen is the layout's size. mutter 51 has them draw at its scale rounded up to a whole
        # one (2 at 125 to 200 %), and XWayland's screen is that many times the layout's size.
        k = self.x11_scale()
        return (round(SCREEN[0] * k), round(SCREEN[1] * k))

    def _start(self):
        super()._start()
        layout = self.settings.get("org/gnome/desktop/wm/preferences", {}).get("button-layout")
        self.xsettings = SettingsDaemon(self.open_connection(), round(self.x11_scale()))
        self.xsettings.set(**({"layout": layout.strip("'")} if layout else {}))
        if self.portal:
            self._start_portal()
        import dbus  # python3-dbus, with GLib's main loop for the screen cast's signal
        from dbus.mainloop.glib import DBusGMainLoop
        self.dbus = dbus
        self.bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"],
                                          mainloop=DBusGMainLoop())
        wait_until(lambda: self.output_scale() is not None, START_TIMEOUT,
                   what="mutter's display configuration")

    def _start_portal(self):
        """GNOME's settings as the desktop portal tells them, as in a GNOME session: its GTK
        backend, which the bus starts, reads them through GSettings and needs the display."""
        subprocess.run([required("dbus-update-activation-environment"), "DISPLAY",
                        "WAYLAND_DISPLAY", "XAUTHORITY"], env=self.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start_logged(PORTAL, "portal")
        wait_until(lambda: read_portal_setting(self.env, "org.gnome.desktop.wm.preferences",
                                               "button-layout", timeout=30),
                   START_TIMEOUT, interval=0.2, what="the portal to tell GNOME's settings")

    def __exit__(self, *exc):
        if self.xsettings is not None:
            self.xsettings.close()
            self.xsettings = None
        return super().__exit__(*exc)

    # -- the output -----------------------------------------------------------------------------

    def output_scale(self):
        """The scale of mutter's logical monitor as mutter tells it (DisplayConfig)."""
        try:
            state = self.bus.call_blocking(
                "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                "org.gnome.Mutter.DisplayConfig", "GetCurrentState", "", (), timeout=5)
        except self.dbus.exceptions.DBusException:
            return None
        logical = state[2]
        return float(logical[0][2]) if logical else None

    def still_screenshot(self, timeout=30):
        """The output once the die is on it and the picture holds still: two shots alike, a
        moment apart (see screenshot)."""
        last = [None]

        def settled():
            shot = self.screenshot()
            if colour_box(shot, BLUE) is None:
                return None
            same = last[0] is not None and last[0][2] == shot[2]
            last[0] = shot
            return shot if same else None

        return wait_until(settled, timeout, interval=0.3, what="the window on mutter's output")

    def _start_cast(self):
        dbus = self.dbus
        path = self.bus.call_blocking(
            "org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
            "org.gnome.Mutter.ScreenCast", "CreateSession", "a{sv}",
            (dbus.Dictionary({}, signature="sv"),), timeout=10)
        stream = self.bus.call_blocking(
            "org.gnome.Mutter.ScreenCast", path, "org.gnome.Mutter.ScreenCast.Session",
            "RecordMonitor", "sa{sv}",
            ("", dbus.Dictionary({"cursor-mode": dbus.UInt32(0)}, signature="sv")), timeout=10)
        nodes = []
        match = self.bus.add_signal_receiver(
            lambda node: nodes.append(int(node)), "PipeWireStreamAdded",
            "org.gnome.Mutter.ScreenCast.Stream", None, stream)
        self.bus.call_blocking("org.gnome.Mutter.ScreenCast", path,
                               "org.gnome.Mutter.ScreenCast.Session", "Start", "", (), timeout=10)
        deadline = time.monotonic() + START_TIMEOUT
        while not nodes:
            if time.monotonic() > deadline:
                raise RuntimeError("mutter told of no PipeWire stream")
            self._dispatch(0.05)
        match.remove()
        self.cast = (path, nodes[0])

    def _dispatch(self, seconds):
        """Lets python-dbus handle what came in, for about `seconds`."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not context.iteration(False):
                time.sleep(0.005)

    def screenshot(self):
        """The whole output as mutter shows it, in device pixels: (width, height, RGB bytes)."""
        if self.cast is None:
            self._start_cast()
        width, height = device_size(self.scale)
        target = os.path.join(self.tmp, "frame.rgb")
        if os.path.exists(target):
            os.unlink(target)
        required("gst-launch-1.0")
        # A reader that joins the stream now and then waits for a frame that does not come
        # (seen once, with the machine busy): it is ended and another one joins,
        # three tries in all, each bounded.
        for attempt in range(3):
            try:
                result = subprocess.run(
                    ["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.cast[1]}",
                     "always-copy=true", "num-buffers=1", "!", "videoconvert", "!",
                     "video/x-raw,format=RGB", "!", "filesink", f"location={target}"],
                    env=self.env, capture_output=True, text=True, timeout=10)
                break
            except subprocess.TimeoutExpired:
                if attempt == 2:
                    raise RuntimeError("no frame from mutter's screen cast in three tries of "
                                       "10 s") from None
        if result.returncode != 0:
            raise RuntimeError(f"no frame from mutter's screen cast: {result.stderr}")
        with open(target, "rb") as f:
            data = f.read()
        # GStreamer pads RGB rows to four bytes.
        stride = (3 * width + 3) & ~3
        if len(data) != stride * height:
            raise RuntimeError(f"a frame of {len(data)} bytes for {width} x {height}")
        rgb = b"".join(data[y * stride:y * stride + 3 * width] for y in range(height))
        return width, height, rgb


# -- reading a screenshot ----------------------------------------------------------------------

BLUE = b"\x40\x00\xff"  # the die's face, and nothing else on the screen


def pixel(shot, x, y):
    width, _, rgb = shot
    i = 3 * (y * width + x)
    return rgb[i:i + 3]


def light(colour):
    """A window's pixel, as against mutter's dark blue background (luma about 60): the
    windows' light greys and white, their borders included (luma 180 and more); a pixel the
    window's edge only partly covers counts where it is more window than background."""
    r, g, b = colour
    return 0.299 * r + 0.587 * g + 0.114 * b > 140


def region(shot, x, y, width, height):
    """RGB bytes of a rectangle of a screenshot, row by row."""
    shot_width, _, rgb = shot
    return b"".join(rgb[3 * ((y + row) * shot_width + x):3 * ((y + row) * shot_width + x + width)]
                    for row in range(height))


def colour_box(shot, colour):
    """The smallest (left, top, right, bottom) box, right and bottom included, of the largest
    patch of pixels of exactly that colour (touching side or corner); None where there are
    none. The largest: a title bar may show the window's icon, in the die's colours."""
    width, height, rgb = shot
    pixels = set()
    for y in range(height):
        row = rgb[3 * y * width:3 * (y + 1) * width]
        i = row.find(colour)
        while i >= 0:
            if i % 3 == 0:
                pixels.add((i // 3, y))
            i = row.find(colour, i + 1)
    best = None
    while pixels:
        start = pixels.pop()
        patch, todo = [start], [start]
        while todo:
            x, y = todo.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) in pixels:
                        pixels.remove((x + dx, y + dy))
                        patch.append((x + dx, y + dy))
                        todo.append((x + dx, y + dy))
        if best is None or len(patch) > len(best):
            best = patch
    if best is None:
        return None
    xs, ys = [x for x, _ in best], [y for _, y in best]
    return min(xs), min(ys), max(xs), max(ys)


def window_box(shot, row, column):
    """The window's edges on the output, (left, top, right, bottom) included, as the first
    window pixels met coming in from the output's edges along a row and a column of it."""
    width, height, _ = shot
    left = next(x for x in range(width) if light(pixel(shot, x, row)))
    right = next(x for x in reversed(range(width)) if light(pixel(shot, x, row)))
    top = next(y for y in range(height) if light(pixel(shot, column, y)))
    bottom = next(y for y in reversed(range(height)) if light(pixel(shot, column, y)))
    return left, top, right, bottom


def _runs(lines):
    """Consecutive equal lines collapsed: [(line, how many)]."""
    runs = []
    for line in lines:
        if runs and runs[-1][0] == line:
            runs[-1][1] += 1
        else:
            runs.append([line, 1])
    return runs


def _collapsed(rows):
    """A picture (rows of pixels) with runs of equal rows and of equal columns made one: the
    picture each of whose pixels was made a block, back; and the blocks' heights and widths."""
    row_runs = _runs(rows)
    columns = list(zip(*[row for row, _ in row_runs]))
    column_runs = _runs(columns)
    picture = [tuple(column[y] for column, _ in column_runs) for y in range(len(row_runs))]
    return picture, [n for _, n in row_runs], [n for _, n in column_runs]


class FaceReader:
    """Which face the die shows on an output of a scale, read from the device pixels over the
    face's blue box: each pixel of the face must be a block of whole device pixels (at a
    fractional scale some a pixel taller or wider than others), in the face's colours only."""

    def __init__(self, scale):
        self.scale = scale
        self.faces = {}
        for face, picture in face_pictures().items():
            rows = [tuple(picture[3 * (y * FACE_SIZE + x):3 * (y * FACE_SIZE + x) + 3]
                          for x in range(FACE_SIZE)) for y in range(FACE_SIZE)]
            blue = [(x, y) for y in range(FACE_SIZE) for x in range(FACE_SIZE)
                    if rows[y][x] == BLUE]
            x0, x1 = min(x for x, _ in blue), max(x for x, _ in blue)
            y0, y1 = min(y for _, y in blue), max(y for _, y in blue)
            self.blue_size = (x1 - x0 + 1, y1 - y0 + 1)
            self.faces[face] = _collapsed([row[x0:x1 + 1] for row in rows[y0:y1 + 1]])

    def read(self, shot):
        """(the face, or 0 where the die is no face as it should be; what is wrong, or None)."""
        box = colour_box(shot, BLUE)
        if box is None:
            return 0, "no die on the output"
        x0, y0, x1, y1 = box
        expected = tuple(round(n * self.scale) for n in self.blue_size)
        if any(abs(got - want) > 1 for got, want in zip((x1 - x0 + 1, y1 - y0 + 1), expected)):
            return 0, f"the face's blue is {x1 - x0 + 1} x {y1 - y0 + 1} device pixels, not {expected}"
        # The face's outline round the blue box, one device pixel out, is of the face too.
        around = region(shot, x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3)
        foreign = {around[i:i + 3] for i in range(0, len(around), 3)} - FACE_COLOURS
        if foreign:
            count = sum(1 for i in range(0, len(around), 3) if around[i:i + 3] not in FACE_COLOURS)
            return 0, (f"{count} pixels of the die are none of the face's colours: "
                       + ", ".join(sorted(c.hex() for c in foreign)[:8]))
        rows = [tuple(pixel(shot, x, y) for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1)]
        picture, heights, widths = _collapsed(rows)
        for face, (face_picture, face_heights, face_widths) in self.faces.items():
            if picture != face_picture:
                continue
            for got, cells in ((heights, face_heights), (widths, face_widths)):
                for n, k in zip(got, cells):
                    if abs(n - k * self.scale) > 1:
                        return 0, (f"face {face} with a block of {n} device pixels for "
                                   f"{k} of its pixels at scale {self.scale}")
            return face, None
        return 0, "the face's colours in no face's pattern"


def dark(colour):
    r, g, b = colour
    return 0.299 * r + 0.587 * g + 0.114 * b < 110


def marks(shot, box, gap):
    """What is drawn dark in a box of the screen, (left, top, right, bottom) included, as
    runs of columns: [(first, last)], runs less than `gap` apart taken as one (a word's
    letters, a button's glyph)."""
    x0, y0, x1, y1 = box
    columns = [x for x in range(x0, x1 + 1)
               if any(dark(pixel(shot, x, y)) for y in range(y0, y1 + 1))]
    found = []
    for x in columns:
        if found and x - found[-1][1] <= gap:
            found[-1][1] = x
        else:
            found.append([x, x])
    return [tuple(m) for m in found]
