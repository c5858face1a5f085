// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "plainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    int qtArgc = 1; // like the die, it takes no arguments
    QApplication app(qtArgc, argv);
    PlainWindow window;
    window.show();
    return QApplication::exec();
}
