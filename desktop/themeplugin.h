// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// Which of Qt's platform theme plugins the toolkit has loaded: Qt tells no theme's name.
namespace ThemePlugin {

// Whether a library whose file's name begins with `prefix` is loaded in the program.
bool loaded(const char *prefix);

} // namespace ThemePlugin
