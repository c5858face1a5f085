// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include "palettes.h"

#include <QFont>
#include <QObject>

#include <optional>

class QDBusMessage;

// KDE's own settings, in kdeglobals, read as Qt's KDE theme reads them, and the signals by which
// Plasma's settings tell every program that they have changed them.
//
// kdeglobals is KDE's settings cascade: $XDG_CONFIG_HOME/kdeglobals, then the file of each of
// $XDG_CONFIG_DIRS; a key counts from the first file that has it. The desktop portal is no
// way to them: Plasma 6.7's portal no longer tells the colour groups, nor the font.
namespace KdeGlobals {

// The colour groups ("Colors:Window" …) kdeglobals has now, for Palettes::fromKde.
Palettes::KdeColours colours();

// The font Plasma's settings have given every program ([General] font); nothing where
// kdeglobals names none or one that is no font.
std::optional<QFont> font();

// Tells of a change of KDE's colours or font, once for the signals of one change that have come
// by the time the program gets to it: KConfig's ConfigChanged for the keys of kdeglobals
// written, and KDE's notifyChange of that kind of change to every KDE program; for the font also
// refreshFonts to KDE's Qt themes. Plasma's settings send each once kdeglobals is written.
class Watcher : public QObject
{
    Q_OBJECT

public:
    // Listens on the session bus.
    explicit Watcher(QObject *parent);

signals:
    void coloursChanged();
    void fontChanged();

private slots:
    // The signals, taken on the bus by their signatures.
    void configChanged(const QDBusMessage &message);
    void notified(int type, int);
    void fontsRefreshed();

private:
    void queue(bool &queued, void (Watcher::*signal)());

    bool coloursQueued = false;
    bool fontQueued = false;
};

} // namespace KdeGlobals
