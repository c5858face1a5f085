// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// What the Wayland compositor of the session offers, asked before the toolkit starts.
namespace WaylandCompositor {

struct Offers
{
    // It draws the frames of its Wayland windows itself (zxdg_decoration_manager_v1: KWin).
    bool windowFrames = false;
    // It is GNOME's (gtk_shell1: mutter), which places new windows in the middle itself.
    bool gnomeShell = false;
};

// What the compositor offers. Its display is the one the session names (WAYLAND_DISPLAY);
// nothing where it names none, where the compositor does not answer at once, and where it
// handed the program a connection of its own (WAYLAND_SOCKET), which is left untouched for
// the toolkit.
Offers offers();

} // namespace WaylandCompositor
