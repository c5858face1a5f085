// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "qttranslations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no command line: the toolkit is given the program's name only, so
    // arguments such as -platform or --help change nothing.
    static char fallbackName[] = "ruvelka";
    char *qtArgv[] = { argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr };
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    QtTranslations::install(app); // before any text of Qt's own is made

    Form1 form;
    form.showCentred();
    return app.exec();
}
