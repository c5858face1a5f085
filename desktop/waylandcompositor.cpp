// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "waylandcompositor.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace WaylandCompositor {

namespace {

    struct Probe
    {
        Offers offers;
        bool answered = false;
    };

    void global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
    {
        Offers &offers = static_cast<Probe *>(data)->offers;
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
            offers.windowFrames = true;
        else if (std::strcmp(interface, "gtk_shell1") == 0)
            offers.gnomeShell = true;
    }

    void globalRemove(void *, wl_registry *, uint32_t) { }

    void done(void *data, wl_callback *, uint32_t)
    {
        static_cast<Probe *>(data)->answered = true;
    }

    constexpr wl_registry_listener RegistryListener { global, globalRemove };
    constexpr wl_callback_listener DoneListener { done };

    // A compositor answers the registry in about a millisecond, KWin busy starting up in up
    // to a tenth of a second; where no answer comes in this time the window goes through
    // X11, as on a desktop whose compositor does not draw frames.
    constexpr std::chrono::milliseconds AnswerTimeout { 1000 };

    // libwayland's complaints while looking (no socket, no runtime folder) are no news to the
    // user: the program then goes through X11. Later ones go to standard error as libwayland's
    // own handler writes them, where the display check looks for them.
    bool quiet = false;
    void log(const char *format, va_list args)
    {
        if (!quiet)
            std::vfprintf(stderr, format, args);
    }

    // Waits for the answer to the sync, dispatching what comes before it, up to the deadline.
    void awaitAnswer(wl_display *display, const Probe &probe)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + AnswerTimeout;
        while (!probe.answered) {
            while (wl_display_prepare_read(display) != 0)
                if (wl_display_dispatch_pending(display) < 0)
                    return;
            if (probe.answered || wl_display_flush(display) < 0) {
                wl_display_cancel_read(display);
                return;
            }
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd { wl_display_get_fd(display), POLLIN, 0 };
            if (left.count() <= 0 || poll(&fd, 1, int(left.count()) + 1) <= 0) {
                wl_display_cancel_read(display);
                return;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
                return;
        }
    }

} // namespace

Offers offers()
{
    // No Wayland desktop named: libwayland would try its default socket, which may belong to
    // another session of the user's than the one the program is started in.
    if (!std::getenv("WAYLAND_DISPLAY"))
        return {};
    // libwayland would take this connection for itself and close it with the probe.
    if (std::getenv("WAYLAND_SOCKET"))
        return {};

    wl_log_set_handler_client(log);
    quiet = true;
    wl_display *display = wl_display_connect(nullptr);
    quiet = false;
    if (!display)
        return {};

    Probe probe;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &probe);
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &DoneListener, &probe);
    awaitAnswer(display, probe);
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return probe.answered ? probe.offers : Offers {};
}

} // namespace WaylandCompositor
