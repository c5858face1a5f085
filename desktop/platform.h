// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// Which of Qt's platforms the program asks for, in order of preference.
namespace Platform {

// The list for Qt's -platform option, for the desktop the program runs on. Asks the Wayland
// compositor, if any, what it offers, where there is XWayland beside it, and on GNOME how
// mutter scales X11 windows; where the window goes through Wayland on GNOME, asks Qt for
// GNOME's title bar (QT_WAYLAND_DECORATION, unless set). Call it once, before the application
// is made.
const char *preferred();

} // namespace Platform
