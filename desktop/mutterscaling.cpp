// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "mutterscaling.h"

#include "sessionbus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace MutterScaling {

namespace {

    // mutter answers in about a millisecond; a busy one is not waited for long: without an
    // answer the window goes through X11, as it always did on GNOME.
    constexpr int AnswerTimeoutMs = 500;

    struct Layout
    {
        QList<double> scales; // of the logical monitors
        bool logicalPixels = false; // the monitors laid out in logical pixels
    };

    // The monitors as mutter's display configuration tells them (GetCurrentState: serial,
    // monitors, logical monitors (x, y, scale, transform, primary, monitors, properties),
    // properties).
    std::optional<Layout> layout(const QDBusConnection &bus)
    {
        const QDBusMessage reply
            = SessionBus::call(bus, QStringLiteral("org.gnome.Mutter.DisplayConfig"),
                QStringLiteral("/org/gnome/Mutter/DisplayConfig"),
                QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("GetCurrentState"),
                {}, AnswerTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage
            || reply.signature()
                != QLatin1String("ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv}"))
            return std::nullopt;
        Layout found;
        const QDBusArgument logical = reply.arguments().at(2).value<QDBusArgument>();
        logical.beginArray();
        while (!logical.atEnd()) {
            int x = 0, y = 0;
            double scale = 1;
            uint transform = 0;
            bool primary = false;
            QVariantMap properties;
            logical.beginStructure();
            logical >> x >> y >> scale >> transform >> primary;
            logical.beginArray();
            while (!logical.atEnd()) {
                QString connector, vendor, product, serial;
                logical.beginStructure();
                logical >> connector >> vendor >> product >> serial;
                logical.endStructure();
            }
            logical.endArray();
            logical >> properties;
            logical.endStructure();
            found.scales.append(scale);
        }
        logical.endArray();
        QVariantMap properties;
        reply.arguments().at(3).value<QDBusArgument>() >> properties;
        // 1: logical pixels (GNOME's fractional scaling), 2: physical ones.
        found.logicalPixels = properties.value(QStringLiteral("layout-mode")).toUInt() == 1;
        return found;
    }

    // The scale mutter has X11 programs draw at, from mutter 47 on (org.gnome.Mutter.X11).
    std::optional<double> x11Scale(const QDBusConnection &bus)
    {
        const QDBusMessage reply = SessionBus::call(bus, QStringLiteral("org.gnome.Mutter.X11"),
            QStringLiteral("/org/gnome/Mutter/X11"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            { QStringLiteral("org.gnome.Mutter.X11"), QStringLiteral("UiScalingFactor") },
            AnswerTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        bool ok = false;
        const double scale
            = reply.arguments().constFirst().value<QDBusVariant>().variant().toDouble(&ok);
        return ok && scale > 0 ? std::optional(scale) : std::nullopt;
    }

} // namespace

bool resamplesX11Windows(const QDBusConnection &bus)
{
    // Laid out in physical pixels (GNOME's whole scales), X11 programs are drawn at the scale
    // they are shown at.
    const std::optional<Layout> monitors = layout(bus);
    if (!monitors || !monitors->logicalPixels)
        return false;
    // mutter 43 and 46 draw them at 1 there.
    const double x11 = x11Scale(bus).value_or(1);
    for (const double scale : monitors->scales)
        if (qAbs(scale - x11) > 0.001)
            return true;
    return false;
}

} // namespace MutterScaling
