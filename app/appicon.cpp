// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "appicon.h"

#include "dieface.h"

#include <QPixmap>

QIcon appIcon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64 })
        icon.addPixmap(QPixmap::fromImage(DieFace::icon(DieFace::IconFace, size)));
    return icon;
}
