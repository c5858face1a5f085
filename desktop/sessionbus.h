// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <functional>

// The session bus before the application is made, when the toolkit's shared connection is not
// to be made yet.
namespace SessionBus {

// The desktop portal's name on the bus, its object and its settings' interface.
inline constexpr char DesktopPortal[] = "org.freedesktop.portal.Desktop";
inline constexpr char DesktopPortalPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char PortalSettings[] = "org.freedesktop.portal.Settings";

// Runs `ask` with a connection of its own to the session bus, made for it and closed after it;
// not at all where there is no session bus.
void ask(const std::function<void(const QDBusConnection &)> &ask);

// A call to the desktop portal's settings (Read, ReadAll), which does not have the bus start a
// portal that is not running: that takes half a second, and the program goes on without it.
QDBusMessage portalSettingsCall(const QString &method, const QVariantList &arguments);

// The value inside however many variants it comes in: the settings portal's Read answers with
// two, its SettingChanged signal with one.
QVariant unwrapped(QVariant value);

// Calls a method and waits up to `timeoutMs` for the answer; a service not running is not
// started for the call.
QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
    const QString &interface, const QString &method, const QVariantList &arguments, int timeoutMs);

// Whether a service has its name on the bus now, as the bus says: it is not started for the
// question.
bool hasOwner(const QDBusConnection &bus, const QString &service);

// A setting as the running desktop portal tells it (Settings.ReadAll of its group): invalid
// where no portal runs (none is started for the question), where it does not answer in a
// quarter of a second, or where it has no such setting.
QVariant portalSetting(const QDBusConnection &bus, const QString &group, const QString &key);

} // namespace SessionBus
