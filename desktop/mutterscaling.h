// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

class QDBusConnection;

// How GNOME's mutter scales the windows of X11 programs, asked over the session bus before the
// toolkit starts.
namespace MutterScaling {

// Whether mutter shows X11 windows at a scale other than the one they are drawn at, enlarging
// or shrinking their pictures: where a monitor's scale is not the scale it gives X11 programs.
// With GNOME's fractional scaling switched on, monitors are laid out in logical pixels and X11
// programs drawn at a whole scale (1, or with XWayland's native scaling the largest monitor's
// scale rounded up), so at 125 to 175 % (and at 200 % without native scaling) mutter resamples
// them, blurred. False where mutter does not answer.
bool resamplesX11Windows(const QDBusConnection &bus);

} // namespace MutterScaling
