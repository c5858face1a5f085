// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

// The comparison target of the benchmarks: the plainest Qt Widgets window with the same
// widgets as the die's (three buttons, a framed label with a 61 x 61 picture, a 200 ms
// timer), whose tick swaps the label's pixmap for the next of six.
class PlainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlainWindow(QWidget *parent = nullptr);

    QPushButton *start;
    QPushButton *stop;
    QTimer *timer;

    void tick();

private:
    QPushButton *quit;
    QLabel *picture;
    std::array<QPixmap, 6> pixmaps;
    int next = 0;
};
