// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "platform.h"

#include "waylandcompositor.h"

namespace Platform {

const char *preferred()
{
    // Where the compositor draws the window's frame (KWin), a Wayland window gets the same
    // frame as any other, placed and centred by the compositor, and drawn at the output's
    // scale: through XWayland, KWin draws X11 programs at ratio 1 and enlarges them, blurred.
    // Elsewhere X11 comes first: through XWayland the window can centre itself and show a
    // close box only, where a Wayland window would get Qt's own title bar, with minimise and
    // maximise whatever the window asks for. Wayland is the fallback where there is no
    // XWayland.
    return WaylandCompositor::drawsWindowFrames() ? "wayland;xcb" : "xcb;wayland";
}

} // namespace Platform
