# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What GNOME's settings daemon (gsd-xsettings) tells X11 programs of the user's text size,
font, scale and title-bar buttons, on an X server of the test's: an XSETTINGS manager's
selection and its settings (Xft/DPI, Gdk/WindowScalingFactor, Gdk/UnscaledDPI, Gtk/FontName,
Gtk/DecorationLayout, in freedesktop.org's XSETTINGS format), read by GTK and by Qt, and
Xft.dpi in the resource database (RESOURCE_MANAGER), read by Qt. GNOME gives both 96 dpi times
the text size (text-scaling-factor) times the scale mutter has X11 programs draw at (GNOME 47
on: mutter's org.gnome.Mutter.X11 UiScalingFactor; 2 on mutter 51 at 125 to 200 %, 1 on
mutter 48); GTK draws at that scale, mutter's own window frames (mutter-x11-frames, a GTK
program) too, with the boxes GNOME's button layout names.

Debian: python3-xlib."""

import struct

from Xlib import X, Xatom, protocol

INTEGER, STRING = 0, 1


def _pad(data):
    return data + b"\0" * (-len(data) % 4)


def encode(settings, serial):
    """The _XSETTINGS_SETTINGS property's bytes for {name: int or str}, little-endian."""
    body = b""
    for name, value in settings.items():
        key = name.encode()
        kind = INTEGER if isinstance(value, int) else STRING
        body += struct.pack("<BxH", kind, len(key)) + _pad(key) + struct.pack("<I", serial)
        if kind == INTEGER:
            body += struct.pack("<i", value)
        else:
            text = value.encode()
            body += struct.pack("<I", len(text)) + _pad(text)
    return struct.pack("<B3xII", 0, serial, len(settings)) + body


class SettingsDaemon:
    """An XSETTINGS manager for screen 0 of an X server, owning the selection from a connection
    of its own (python-xlib's Display, closed with it) as long as it lives, with the resource
    database's Xft.dpi set beside it."""

    def __init__(self, connection, window_scale=1):
        self.dpy = connection
        self.window_scale = window_scale
        root = self.dpy.screen().root
        self.root = root
        self.window = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
        self.selection = self.dpy.intern_atom("_XSETTINGS_S0")
        self.property = self.dpy.intern_atom("_XSETTINGS_SETTINGS")
        self.serial = 0
        self.settings = {}

    def set(self, text_size=1.0, font="Cantarell 11", dpi=96, layout="appmenu:close"):
        """Tells what gsd-xsettings tells for a text size, a font and GNOME's button layout
        (dpi: the unscaled resolution; layout: GNOME's default)."""
        unscaled = round(dpi * text_size)
        resolution = unscaled * self.window_scale
        self.settings = {"Xft/DPI": resolution * 1024, "Gdk/UnscaledDPI": unscaled * 1024,
                         "Gdk/WindowScalingFactor": self.window_scale, "Gtk/FontName": font,
                         "Gtk/DecorationLayout": layout}
        self.serial += 1
        self.window.change_property(self.property, self.property, 8,
                                    encode(self.settings, self.serial))
        resources = f"Xft.dpi:\t{resolution}\n".encode()
        self.root.change_property(Xatom.RESOURCE_MANAGER, Xatom.STRING, 8, resources)
        if self.serial == 1:
            self.window.set_selection_owner(self.selection, X.CurrentTime)
            manager = self.dpy.intern_atom("MANAGER")
            event = protocol.event.ClientMessage(
                window=self.root, client_type=manager,
                data=(32, [X.CurrentTime, self.selection, self.window.id, 0, 0]))
            self.root.send_event(event, event_mask=X.StructureNotifyMask)
        self.dpy.sync()

    def close(self):
        try:
            self.dpy.close()
        except Exception:
            pass
