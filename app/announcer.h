// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// Tells a screen reader something once, without taking the focus or changing the screen: to
// assistive technology it is a notification that appears with the text, which screen readers
// speak as it appears. It has no size, so it shows nothing and takes no click.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &text);

    QString text() const { return shownText; }

private:
    QString shownText;
};
