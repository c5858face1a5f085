// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QFont;
class QVariant;

// How much larger than its default the desktop asks text to be, followed while the program
// runs. Two figures come of it: how many times the window's layout grows, and how many times the
// window's fonts must grow beyond what the toolkit gives them.
//
// - A platform theme that gives the desktop's own font (KDE's, or GTK's under Qt's GTK 3 theme)
//   gives it at the size the user chose: the layout grows by that size against the desktop's
//   default (KDE 10 pt, GNOME 11 pt), and the fonts are the theme's.
// - GNOME's text size (text-scaling-factor) reaches an X11 window as the X server's resolution
//   (Xft.dpi), from which Qt scales the whole window by itself: nothing more is done there. A
//   Wayland window has no such resolution, so there the program takes the factor from the
//   desktop portal and grows both the layout and the fonts by it.
class TextSize : public QObject
{
    Q_OBJECT

public:
    // Reads the desktop's text size now (a quarter of a second at most, where a portal is
    // slow) and follows it: call it once the application is made, before the window is.
    explicit TextSize(QObject *parent = nullptr);

    // How many times the window's layout is to grow, never less than 1.
    qreal layoutFactor() const;
    // How many times the fonts the toolkit gives are to grow in the window.
    qreal fontScaling() const { return scaling; }

    // A font `scaling` times the point (or pixel) size of `font`.
    static QFont scaled(QFont font, qreal scaling);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TextSizeListener;
    // Takes GNOME's text size as the portal tells it.
    void takeScaling(const QVariant &value);
    // Tells of a change, once for however many signals one change of the desktop's sends.
    void update();

    qreal defaultPointSize = 0; // the desktop's default, where the theme gives its font
    bool waylandWindow = false;
    qreal scaling = 1; // GNOME's text size, where Qt does not scale by it
    qreal toldFactor = 1;
    qreal toldScaling = 1;
};
