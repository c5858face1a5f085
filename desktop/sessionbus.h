// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QVariant>

#include <functional>

// The session bus before the application is made, when the toolkit's shared connection is not
// to be made yet.
namespace SessionBus {

// The desktop portal's name on the bus.
inline constexpr char DesktopPortal[] = "org.freedesktop.portal.Desktop";

// Runs `ask` with a connection of its own to the session bus, made for it and closed after it;
// not at all where there is no session bus.
void ask(const std::function<void(const QDBusConnection &)> &ask);

// Whether a service has its name on the bus now, as the bus says: it is not started for the
// question.
bool hasOwner(const QDBusConnection &bus, const QString &service);

// A setting as the running desktop portal tells it (Settings.ReadAll of its group): invalid
// where no portal runs (none is started for the question), where it does not answer in a
// quarter of a second, or where it has no such setting.
QVariant portalSetting(const QDBusConnection &bus, const QString &group, const QString &key);

} // namespace SessionBus
