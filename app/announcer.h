// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

// Tells a screen reader something once, for a window, without taking the focus or changing the
// screen: as an announcement where the toolkit has them, else as a notification that appears
// with the text and shows nothing (no size, no click).
class Announcer : public QObject
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    void announce(const QString &text);

    class Notification; // the notification, where the toolkit has no announcements

private:
    QWidget *window;
    Notification *notification = nullptr; // only where the toolkit has no announcements
};
