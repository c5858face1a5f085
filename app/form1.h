// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include "rollgenerator.h"

#include <QWidget>

class Announcer;
class DieView;
class QPushButton;
class QScreen;
class QSizeF;
class QTimer;

// The program's one window: the die with its three buttons.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // Shows the window in the middle of its screen.
    void showCentred();

    // Lays the window out `factor` times the layout's size, for text that large, with the
    // toolkit's fonts grown `scaling` times; a window on the screen grows about its middle.
    void setTextSize(qreal factor, qreal scaling);

protected:
    bool event(QEvent *event) override;

private:
    // Puts the controls where the layout has them at the text's size.
    void layOut();
    // Draws the die's pictures for the device pixels inside its frame.
    void redrawPictures();
    // Makes the die's pictures and the window's size in device pixels for a new screen.
    void redrawForScreen();
    // Follows the resolution of the screen the window is on.
    void followScreensResolution(QScreen *screen);
    // The window scaled anew on its screen.
    void rescaled();
    // Moves the window back by half its growth, once Qt knows its new size (`tries` looks).
    void keepMiddle(const QSizeF &grown, int tries);
    // The buttons' fonts as the toolkit gives them now.
    void takeButtonsFonts();
    void command1Click();
    void command2Click();
    void command3Click();
    void timer1Timer();

    DieView *holder(int face) const;
    // Shows the picture of `face` on the die.
    void showFace(int face);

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
    int shownFace = 1; // the face the die shows
    qreal layoutFactor = 1;
    qreal fontScaling = 1;
    qreal drawnRatio = 1; // the device-pixel ratio the pictures are drawn for
    QScreen *drawnScreen = nullptr; // and the screen
    QMetaObject::Connection resolutionWatch; // Qt 6.4: the screen's resolution
};
