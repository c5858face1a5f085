# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""What GNOME's settings daemon (gsd-xsettings) tells X11 programs of the user's text size
and font, on an X server of the test's: an XSETTINGS manager's selection and its settings
(Xft/DPI, Gtk/FontName, in freedesktop.org's XSETTINGS format), read by GTK and by Qt, and
Xft.dpi in the resource database (RESOURCE_MANAGER), read by Qt. GNOME gives both 96 dpi times
the text size (text-scaling-factor) times the screen's whole scale.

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

    def __init__(self, connection):
        self.dpy = connection
        root = self.dpy.screen().root
        self.root = root
        self.window = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
        self.selection = self.dpy.intern_atom("_XSETTINGS_S0")
        self.property = self.dpy.intern_atom("_XSETTINGS_SETTINGS")
        self.serial = 0
        self.settings = {}

    def set(self, text_size=1.0, font="Cantarell 11", dpi=96):
        """Tells what gsd-xsettings tells for a text size and a font (dpi: the unscaled
        resolution)."""
        resolution = round(dpi * text_size)
        self.settings = {"Xft/DPI": resolution * 1024, "Gtk/FontName": font}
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
