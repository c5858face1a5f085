// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "sessionbus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QMap>
#include <QVariantMap>

namespace SessionBus {

void ask(const std::function<void(const QDBusConnection &)> &ask)
{
    const QString name = QStringLiteral("ruvelka-before-start");
    {
        const QDBusConnection bus
            = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected())
            ask(bus);
    }
    QDBusConnection::disconnectFromBus(name);
}

QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
    const QString &interface, const QString &method, const QVariantList &arguments, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, timeoutMs);
}

QDBusMessage portalSettingsCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(DesktopPortal),
        QString::fromLatin1(DesktopPortalPath), QString::fromLatin1(PortalSettings), method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool hasOwner(const QDBusConnection &bus, const QString &service)
{
    return bus.interface()->isServiceRegistered(service).value();
}

QVariant portalSetting(const QDBusConnection &bus, const QString &group, const QString &key)
{
    const QDBusMessage reply = call(bus, QString::fromLatin1(DesktopPortal),
        QString::fromLatin1(DesktopPortalPath), QString::fromLatin1(PortalSettings),
        QStringLiteral("ReadAll"), { QStringList { group } }, 250);
    if (reply.type() != QDBusMessage::ReplyMessage
        || reply.signature() != QLatin1String("a{sa{sv}}"))
        return {};
    // {group: {key: value}}
    const QDBusArgument groups = reply.arguments().constFirst().value<QDBusArgument>();
    QVariant found;
    groups.beginMap();
    while (!groups.atEnd()) {
        QString name;
        QVariantMap values;
        groups.beginMapEntry();
        groups >> name >> values;
        groups.endMapEntry();
        if (name == group)
            found = values.value(key);
    }
    groups.endMap();
    return found;
}

} // namespace SessionBus
