// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "x11frame.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRect>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace X11Frame {

namespace {

    struct FreeDeleter
    {
        void operator()(void *p) const { std::free(p); }
    };
    template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

    // The atoms of the names, all asked for at once: one round trip to the X server. An atom
    // that cannot be had is XCB_ATOM_NONE.
    template <std::size_t N>
    std::array<xcb_atom_t, N> atoms(xcb_connection_t *c, const char *const (&names)[N])
    {
        std::array<xcb_intern_atom_cookie_t, N> cookies;
        for (std::size_t i = 0; i < N; ++i)
            cookies[i]
                = xcb_intern_atom(c, false, static_cast<uint16_t>(qstrlen(names[i])), names[i]);
        std::array<xcb_atom_t, N> found;
        for (std::size_t i = 0; i < N; ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(c, cookies[i], nullptr));
            found[i] = reply ? reply->atom : XCB_ATOM_NONE;
        }
        return found;
    }

    Reply<xcb_get_property_reply_t> property(
        xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t length)
    {
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            c, xcb_get_property(c, false, window, name, type, 0, length), nullptr));
    }

    // The application's X11 connection and its screen's root window; no connection elsewhere.
    std::pair<xcb_connection_t *, xcb_window_t> display()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return { nullptr, XCB_WINDOW_NONE };
        xcb_connection_t *c = x11->connection();
        return { c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root };
    }

    // WM_NORMAL_HINTS (ICCCM 4.1.2.3): 18 numbers, the flags first and the gravity last.
    constexpr int SizeHintsLength = 18;
    constexpr int SizeHintsGravity = 17;
    constexpr uint32_t SizeHintsUserPosition = 1u << 0;
    constexpr uint32_t SizeHintsProgramPosition = 1u << 2;
    constexpr uint32_t SizeHintsHasGravity = 1u << 9;

    // Has the size hints Qt wrote for the window ask for the place of the window's middle.
    bool askForTheMiddle(xcb_connection_t *c, xcb_window_t id)
    {
        const auto hints
            = property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, SizeHintsLength);
        if (!hints || hints->format != 32
            || xcb_get_property_value_length(hints.get()) != SizeHintsLength * 4)
            return false;
        std::array<uint32_t, SizeHintsLength> values;
        std::memcpy(values.data(), xcb_get_property_value(hints.get()), sizeof values);
        if (!(values[0] & (SizeHintsUserPosition | SizeHintsProgramPosition)))
            return false; // no place asked for
        values[0] |= SizeHintsHasGravity;
        values[SizeHintsGravity] = XCB_GRAVITY_CENTER;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
            XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsLength, values.data());
        return true;
    }

    // Whether a window manager runs.
    bool managed(xcb_connection_t *c, xcb_window_t root)
    {
        const auto [check] = atoms(c, { "_NET_SUPPORTING_WM_CHECK" });
        const auto manager = check ? property(c, root, check, XCB_ATOM_WINDOW, 1) : nullptr;
        return manager && manager->format == 32
            && xcb_get_property_value_length(manager.get()) == 4;
    }

    // Long enough for any window manager to put up a new window; they do in a few tens of
    // milliseconds.
    constexpr int ManagedTimeoutMs = 1000;

} // namespace

void centreIn(QWidget *window, const QRect &area)
{
    const auto middle = [&area](const QSize &size) {
        return QPoint(area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2);
    };
    const auto [c, root] = display();
    if (!c) {
        // Elsewhere a frame, if the platform gives one, is known once the window is made; then
        // move() places the frame's corner.
        window->winId();
        window->move(middle(window->frameGeometry().size()));
        return;
    }

    // The window's own area goes in the middle, and the manager, asked for the middle, puts the
    // frame's middle on the area's. The window is made there: weston takes no notice of a move
    // before the window is mapped.
    window->move(middle(window->size()));
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!managed(c, root))
        return; // nothing between the window and the screen

    // Qt writes the window's size hints again as it shows the window, with a gravity of its own
    // (the frame's corner or the window's own), and maps it at once: the manager would read
    // those. So the window is mapped here, with the hints asking for the middle, and shown to Qt
    // once the manager has put it up in its frame (mutter 48 frames it a little later than it
    // takes it, and places it then by the gravity asked for then); from then on the manager
    // keeps the place. Holding the server meanwhile would not do: XWayland lets its manager
    // through.
    if (!askForTheMiddle(c, id))
        return;
    xcb_map_window(c, id);
    xcb_flush(c);
    const QDeadlineTimer deadline(ManagedTimeoutMs);
    do {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        if (!attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return;
        QThread::usleep(500);
    } while (!deadline.hasExpired());
}

std::optional<QPoint> deviceOrigin(const QWidget *window)
{
    const auto [c, root] = display();
    if (!c || !window->internalWinId())
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(c,
        xcb_translate_coordinates(
            c, static_cast<xcb_window_t>(window->internalWinId()), root, 0, 0),
        nullptr));
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

bool managerCentresNewWindows()
{
    const auto [c, root] = display();
    if (!c)
        return false;

    const auto [check, name, utf8]
        = atoms(c, { "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING" });
    if (!check || !name || !utf8)
        return false;
    const auto manager = property(c, root, check, XCB_ATOM_WINDOW, 1);
    if (!manager || manager->format != 32 || xcb_get_property_value_length(manager.get()) != 4)
        return false; // no window manager
    const auto wm = *static_cast<const xcb_window_t *>(xcb_get_property_value(manager.get()));
    const auto title = property(c, wm, name, utf8, 16);
    if (!title)
        return false;
    const QByteArrayView text(static_cast<const char *>(xcb_get_property_value(title.get())),
        xcb_get_property_value_length(title.get()));
    return text == "KWin";
}

} // namespace X11Frame
