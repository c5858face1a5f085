// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "platform.h"

#include "mutterscaling.h"
#include "sessionbus.h"
#include "waylandcompositor.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>

#include <cstdlib>

namespace Platform {

namespace {

    bool named(const char *variable)
    {
        const char *value = std::getenv(variable);
        return value && *value;
    }

    // From Qt 6.5 on, a Wayland window is drawn at the scale the compositor asks for,
    // fractional ones too (wp_fractional_scale_v1, wp_viewporter); Qt 6.4 draws at whole
    // scales only, and the compositor enlarges or shrinks the picture, blurred.
    constexpr bool QtDrawsFractionalScales = QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);

    // Qt's GNOME-like title bar for Wayland windows (qt6-wayland's libadwaita plugin, Qt 6.8:
    // bold title, rounded top corners, a close box only on a window of fixed size where GNOME's
    // button layout has no others), where this Qt has it. Qt's default title bar has minimise
    // and maximise boxes whatever the window asks for.
    const char AdwaitaTitleBar[] = "adwaita";
    bool hasAdwaitaTitleBar()
    {
        return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
            + QLatin1String("/wayland-decoration-client/libadwaita.so"));
    }

    // Whether GNOME's title bar drawn by Qt has a close box only, as the window manager's frame
    // has on a window of fixed size. Qt's bar takes its boxes from GNOME's button layout as the
    // running desktop portal tells it ("appmenu:close" by default), and has none at all
    // without it; it would show minimise and maximise where the layout names them.
    bool titleBarClosesOnly(const QDBusConnection &bus)
    {
        const QString layout = SessionBus::portalSetting(bus,
            QStringLiteral("org.gnome.desktop.wm.preferences"), QStringLiteral("button-layout"))
                                   .toString();
        return layout.contains(QLatin1String("close"))
            && !layout.contains(QLatin1String("minimize"))
            && !layout.contains(QLatin1String("maximize"));
    }

    // Whether on GNOME's mutter the window is sharper as a Wayland window than through
    // XWayland, with a title bar as right: where mutter would resample an X11 window (GNOME's
    // fractional scaling), Qt draws Wayland windows at fractional scales and has GNOME's title
    // bar, and that bar has a close box only. The bar reads the desktop portal: it is asked only
    // where a portal runs, so that none is started for the program.
    bool waylandSharperOnGnome()
    {
        if (!QtDrawsFractionalScales || !hasAdwaitaTitleBar())
            return false;
        bool sharper = false;
        SessionBus::ask([&](const QDBusConnection &bus) {
            sharper = MutterScaling::resamplesX11Windows(bus) && titleBarClosesOnly(bus);
        });
        return sharper;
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
    // close box only in the window manager's own frame, where a Wayland window would get Qt's
    // title bar. On GNOME with fractional scaling, where mutter would blur an X11 window, the
    // window goes through Wayland with Qt's GNOME title bar, placed by mutter.
    const WaylandCompositor::Offers offers = WaylandCompositor::offers();
    if (offers.windowFrames)
        return "wayland;xcb";
    if (offers.gnomeShell && waylandSharperOnGnome()) {
        if (!named("QT_WAYLAND_DECORATION")) // the user's choice stands
            qputenv("QT_WAYLAND_DECORATION", AdwaitaTitleBar);
        return "wayland;xcb";
    }
    return "xcb;wayland";
}

} // namespace Platform
