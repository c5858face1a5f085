// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "quitquestion.h"

#include <QMessageBox>

namespace QuitQuestion {

bool ask(QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Konec"),
        QStringLiteral("Opravdu chceš skončit? "), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the box's own close button answer No; in any case only Yes quits.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace QuitQuestion
