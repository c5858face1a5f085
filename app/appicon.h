// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

// The program's icon, drawn like the icon the desktop shows for it.
QIcon appIcon();
