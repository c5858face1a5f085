// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// Which of Qt's platforms the program asks for, in order of preference.
namespace Platform {

// The list for Qt's -platform option, for the desktop the program runs on. Asks the Wayland
// compositor, if any, what it offers, where there is XWayland beside it: call it once, before
// the application is made.
const char *preferred();

} // namespace Platform
