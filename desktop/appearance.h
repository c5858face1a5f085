// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialogButtonBox>

#include <optional>

class QApplication;

// The desktop's light or dark style and its contrast, followed while the program runs.
namespace Appearance {

// Keeps the toolkit from having the bus start a desktop portal for it where none runs (one
// that runs it may still ask): call it before the application is made.
void keepToolkitFromStartingPortal();

// The order for a dialog's buttons where the theme that keepToolkitFromStartingPortal() has the
// toolkit take lays them out other than the desktop's own would (GNOME's: No before Yes); none
// where the toolkit's theme has the desktop's order.
std::optional<QDialogButtonBox::ButtonLayout> dialogButtonLayout();

// Asks the desktop for its appearance, before the first window is made, puts it on before
// that window is first drawn, and follows it.
void follow(QApplication &app);

// What the desktop asks for, as its settings portal tells it.
struct Wish
{
    enum class Scheme { NoPreference, Dark, Light }; // the portal's 0, 1 and 2
    Scheme scheme = Scheme::NoPreference;
    bool highContrast = false;
};

// Puts on the palette and style for a wish where the toolkit's own are not the desktop's, on
// every window at once (the next frame is in them); an empty wish gives the toolkit's own
// back. For the program's start-up and its tests.
void apply(QApplication &app, const Wish &wish);

} // namespace Appearance
