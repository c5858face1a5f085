// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "plainwindow.h"

#include "dieface.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

PlainWindow::PlainWindow(QWidget *parent)
    : QWidget(parent)
    , start(new QPushButton(QStringLiteral("Start"), this))
    , stop(new QPushButton(QStringLiteral("Stop"), this))
    , timer(new QTimer(this))
    , quit(new QPushButton(QStringLiteral("Konec"), this))
    , picture(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Plain"));
    setFixedSize(213, 174);
    start->setGeometry(8, 8, 89, 33);
    stop->setGeometry(104, 8, 89, 33);
    quit->setGeometry(56, 136, 89, 33);
    picture->setGeometry(72, 56, 65, 65);
    picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // The same pictures as the die's, so that both windows are seen the same way.
    for (int face = 1; face <= 6; ++face)
        pixmaps[face - 1] = QPixmap::fromImage(DieFace::image(face));
    picture->setPixmap(pixmaps[0]);
    timer->setInterval(200);
    timer->setTimerType(Qt::PreciseTimer);
    connect(start, &QPushButton::clicked, timer, qOverload<>(&QTimer::start));
    connect(stop, &QPushButton::clicked, timer, &QTimer::stop);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(timer, &QTimer::timeout, this, &PlainWindow::tick);
    const QRect screen = this->screen()->geometry();
    move(screen.center() - rect().center());
}

void PlainWindow::tick()
{
    next = (next + 1) % 6;
    picture->setPixmap(pixmaps[next]);
}
