// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "platform.h"

#include "waylandcompositor.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>

namespace Platform {

namespace {

    // From Qt 6.5 on, a Wayland window is drawn at the scale the compositor asks for,
    // fractional ones too (wp_fractional_scale_v1, wp_viewporter); Qt 6.4 draws at whole
    // scales only, and the compositor enlarges or shrinks the picture, blurred.
    constexpr bool QtDrawsFractionalScales = QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);

    // Qt's GNOME-like title bar for Wayland windows (qt6-wayland's libadwaita plugin: bold
    // title, rounded top corners, a close box only on a window of fixed size), where this Qt
    // has it.
    const char AdwaitaTitleBar[] = "adwaita";
    bool hasAdwaitaTitleBar()
    {
        return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
            + QLatin1String("/wayland-decoration-client/libadwaita.so"));
    }

    // On GNOME's mutter a Wayland window is placed in the middle by mutter and drawn at the
    // screen's scale, where through XWayland mutter enlarges it at fractional scales. It needs
    // a Qt that draws fractional scales and GNOME's title bar: Qt's default one has minimise
    // and maximise boxes whatever the window asks for.
    bool waylandSuitsGnome()
    {
        return QtDrawsFractionalScales && hasAdwaitaTitleBar();
    }

} // namespace

const char *preferred()
{
    // Where the compositor draws the window's frame (KWin), a Wayland window gets the same
    // frame as any other, placed and centred by the compositor, and drawn at the output's
    // scale: through XWayland, KWin draws X11 programs at ratio 1 and enlarges them, blurred.
    // On GNOME (mutter) the same holds with GNOME's title bar drawn by Qt, where Qt can.
    // Elsewhere X11 comes first: through XWayland the window can centre itself and show a
    // close box only, where a Wayland window would get Qt's own title bar, with minimise and
    // maximise whatever the window asks for. Wayland is the fallback where there is no
    // XWayland.
    const WaylandCompositor::Offers offers = WaylandCompositor::offers();
    if (offers.windowFrames)
        return "wayland;xcb";
    if (offers.gnomeShell && waylandSuitsGnome()) {
        if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")) // the user's choice stands
            qputenv("QT_WAYLAND_DECORATION", AdwaitaTitleBar);
        return "wayland;xcb";
    }
    return "xcb;wayland";
}

} // namespace Platform
