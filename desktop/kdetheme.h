// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// Which of the platform themes that colour a window as KDE does the toolkit runs under.
namespace KdeTheme {

enum class Kind {
    None, // not KDE's colours: Qt's own, GNOME's or GTK's theme
    // Qt's built-in KDE theme (Plasma 5, or Plasma 6 without Plasma's own theme): it reads KDE's
    // colour scheme at start-up and misses some of its changes later.
    Qts,
    // Plasma's own theme (plasma-integration), which every Plasma 6 session loads: it sets the
    // palette from the colour scheme and follows every change of it by itself.
    Plasmas,
};

// The theme the application runs under; call it once the application is made.
Kind running();

} // namespace KdeTheme
