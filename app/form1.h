// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include "rollgenerator.h"

#include <QWidget>

class Announcer;
class DieView;
class QPushButton;
class QTimer;

// The program's one window: the die with its three buttons.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // Shows the window in the middle of its screen.
    void showCentred();

private:
    // Makes the die's pictures and the window's size in device pixels for a new screen.
    void redrawForScreen();
    void command1Click();
    void command2Click();
    void command3Click();
    void timer1Timer();

    DieView *holder(int face) const;

    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    DieView *Tolnek;
    DieView *P1;
    DieView *P2;
    DieView *P3;
    DieView *P4;
    DieView *P5;
    DieView *P6;
    QTimer *Timer1;
    Announcer *throwAnnouncer; // tells a screen reader the face a roll stops on
    RollGenerator generator;
};
