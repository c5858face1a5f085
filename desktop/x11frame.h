// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

#include <optional>

class QRect;
class QWidget;

// Where an X11 window manager puts a top-level window and its frame.
namespace X11Frame {

// Puts a top-level window that is about to be shown in the middle of `area`, frame included,
// whatever frame the window manager gives it: call it right before show(). Elsewhere than on
// X11 the window's own frame, if the platform gives one, is centred.
//
// The window asks for the place of its middle (ICCCM's centre gravity), and the manager puts the
// middle of the frame there: the frame need not be known beforehand. It cannot always be:
// mutter 48 has its title bars drawn by a separate client once a window is mapped, and answers
// _NET_REQUEST_FRAME_EXTENTS with no frame at all. On X11 the window goes up here, before
// show(): for a main window, not for a dialog, whose transient and modal state Qt sets as it
// shows it.
void centreIn(QWidget *window, const QRect &area);

// Where a shown window's own area begins on the X11 screen, in the screen's device pixels, as
// the X server has it now; nothing elsewhere than on X11. (Qt's account of it is out of date for
// a moment after the screen's resolution changes.)
std::optional<QPoint> deviceOrigin(const QWidget *window);

// Whether the window manager puts a new window in the middle of the screen, frame included,
// when the window asks for no place: KWin does.
bool managerCentresNewWindows();

} // namespace X11Frame
