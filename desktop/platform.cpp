// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "platform.h"

#include "waylandcompositor.h"

#include <cstdlib>

namespace Platform {

namespace {

    bool named(const char *variable)
    {
        const char *value = std::getenv(variable);
        return value && *value;
    }

} // namespace

const char *preferred()
{
    // A Wayland desktop that names no X display offers no XWayland: the window goes through
    // Wayland. X11 is not tried first there, where it can only fail, and Qt 6.8 would tell the
    // user of its failure with advice to install a library that makes no difference.
    if (!named("DISPLAY") && (named("WAYLAND_DISPLAY") || named("WAYLAND_SOCKET")))
        return "wayland;xcb";
    // Where the compositor draws the window's frame (KWin), a Wayland window gets the same
    // frame as any other, placed and centred by the compositor, and drawn at the output's
    // scale: through XWayland, KWin draws X11 programs at ratio 1 and enlarges them, blurred.
    // Elsewhere X11 comes first: through XWayland the window can centre itself and show a
    // close box only, where a Wayland window would get Qt's own title bar, with minimise and
    // maximise whatever the window asks for.
    return WaylandCompositor::drawsWindowFrames() ? "wayland;xcb" : "xcb;wayland";
}

} // namespace Platform
