// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "appicon.h"
#include "config.h"
#include "displaycheck.h"
#include "form1.h"
#include "qttranslations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no command line: the toolkit is given the program's name and a fixed
    // platform list only, so arguments such as -platform or --help change nothing. X11 comes
    // first: on a Wayland desktop the window then runs through XWayland, where it can centre
    // itself and show a close box only; Wayland is the fallback where there is no XWayland.
    static char fallbackName[] = "ruvelka";
    static char platformOption[] = "-platform";
    static char platforms[] = "xcb;wayland";
    char *qtArgv[]
        = { argc > 0 && argv[0] ? argv[0] : fallbackName, platformOption, platforms, nullptr };
    int qtArgc = 3;
    const auto app = openDisplay([&] { return new QApplication(qtArgc, qtArgv); });
    QApplication::setApplicationName(QStringLiteral("ruvelka"));
    QApplication::setApplicationVersion(QStringLiteral(RUVELKA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(RUVELKA_APP_ID));
    QApplication::setWindowIcon(appIcon());
    QtTranslations::install(*app); // before any text of Qt's own is made

    Form1 form;
    form.showCentred();
    return QApplication::exec();
}
