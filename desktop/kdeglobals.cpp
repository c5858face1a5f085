// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "kdeglobals.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace KdeGlobals {

namespace {

    const QString General = QStringLiteral("General");
    const QString ColourGroups[] = { QStringLiteral("Colors:Window"), QStringLiteral("Colors:View"),
        QStringLiteral("Colors:Button"), QStringLiteral("Colors:Selection"),
        QStringLiteral("Colors:Tooltip") };
    const QString ColourGroupPrefix = QStringLiteral("Colors:");
    const QString ColourSchemeKey = QStringLiteral("ColorScheme");
    const QString FontKey = QStringLiteral("font");

    // What KConfig sends once it has written a file of settings that tells of its changes.
    const QString KConfigPath = QStringLiteral("/kdeglobals");
    const QString KConfigInterface = QStringLiteral("org.kde.kconfig.notify");
    // KDE's own signal for a changed palette (0), font (1) …, to every KDE program.
    const QString KdeNotifyPath = QStringLiteral("/KGlobalSettings");
    const QString KdeNotifyInterface = QStringLiteral("org.kde.KGlobalSettings");
    constexpr int PaletteChanged = 0;
    constexpr int FontChanged = 1;
    // What Plasma's font settings send KDE's Qt themes once they have written a new font.
    const QString KdePlatformThemePath = QStringLiteral("/KDEPlatformTheme");
    const QString KdePlatformThemeInterface = QStringLiteral("org.kde.KDEPlatformTheme");

    // The files of the cascade that are there, the one that counts most first.
    QStringList files()
    {
        QStringList found;
        for (const QString &folder :
            QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
            const QString path = folder + QStringLiteral("/kdeglobals");
            if (QFileInfo(path).isReadable())
                found << path;
        }
        return found;
    }

    // A key as QSettings names it in an INI file: [General]'s keys stand at the top.
    QString settingsKey(const QString &group, const QString &key)
    {
        return group == General ? key : group + QLatin1Char('/') + key;
    }

} // namespace

Palettes::KdeColours colours()
{
    Palettes::KdeColours found;
    const QStringList cascade = files();
    // The file that counts least first, so that each key ends as the first file has it.
    for (auto file = cascade.crbegin(); file != cascade.crend(); ++file) {
        QSettings settings(*file, QSettings::IniFormat);
        for (const QString &group : ColourGroups) {
            settings.beginGroup(group);
            for (const QString &key : settings.childKeys())
                found[group].insert(key, settings.value(key));
            settings.endGroup();
        }
    }
    return found;
}

std::optional<QFont> font()
{
    for (const QString &file : files()) {
        const QVariant value
            = QSettings(file, QSettings::IniFormat).value(settingsKey(General, FontKey));
        if (!value.isValid())
            continue;
        // "Noto Sans,10,-1,5,50,0,0,0,0,0", which QSettings reads as a list at its commas.
        const QStringList parts = value.toStringList();
        if (parts.isEmpty())
            return std::nullopt;
        QFont font(parts.constFirst());
        if (!font.fromString(parts.join(QLatin1Char(','))))
            return std::nullopt;
        return font;
    }
    return std::nullopt;
}

Watcher::Watcher(QObject *parent)
    : QObject(parent)
{
    // QtDBus connects by the slots' signatures, whose types it finds by name.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(QString(), KConfigPath, KConfigInterface, QStringLiteral("ConfigChanged"), this,
        SLOT(configChanged(QDBusMessage)));
    bus.connect(QString(), KdeNotifyPath, KdeNotifyInterface, QStringLiteral("notifyChange"), this,
        SLOT(notified(int, int)));
    bus.connect(QString(), KdePlatformThemePath, KdePlatformThemeInterface,
        QStringLiteral("refreshFonts"), this, SLOT(fontsRefreshed()));
}

void Watcher::configChanged(const QDBusMessage &message)
{
    // The keys written, by group: {"General": ["ColorScheme"], "Colors:Window": […] …}.
    if (message.signature() != QLatin1String("a{saay}"))
        return;
    QMap<QString, QByteArrayList> written;
    qvariant_cast<QDBusArgument>(message.arguments().constFirst()) >> written;
    const QByteArrayList general = written.value(General);
    if (general.contains(ColourSchemeKey.toLatin1())
        || std::any_of(written.keyBegin(), written.keyEnd(),
            [](const QString &group) { return group.startsWith(ColourGroupPrefix); }))
        queue(coloursQueued, &Watcher::coloursChanged);
    if (general.contains(FontKey.toLatin1()))
        queue(fontQueued, &Watcher::fontChanged);
}

void Watcher::notified(int type, int)
{
    if (type == PaletteChanged)
        queue(coloursQueued, &Watcher::coloursChanged);
    else if (type == FontChanged)
        queue(fontQueued, &Watcher::fontChanged);
}

void Watcher::fontsRefreshed()
{
    queue(fontQueued, &Watcher::fontChanged);
}

void Watcher::queue(bool &queued, void (Watcher::*signal)())
{
    if (queued)
        return;
    queued = true;
    QTimer::singleShot(0, this, [this, &queued, signal] {
        queued = false;
        emit(this->*signal)();
    });
}

} // namespace KdeGlobals
