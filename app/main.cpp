// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "appearance.h"
#include "appicon.h"
#include "config.h"
#include "displaycheck.h"
#include "form1.h"
#include "platform.h"
#include "qttranslations.h"
#include "textsize.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no command line: the toolkit is given the program's name and the
    // platform list only, so arguments such as -platform or --help change nothing.
    static char fallbackName[] = "ruvelka";
    static char platformOption[] = "-platform";
    char *qtArgv[] = { argc > 0 && argv[0] ? argv[0] : fallbackName, platformOption,
        const_cast<char *>(Platform::preferred()), nullptr };
    int qtArgc = 3;
    Appearance::keepToolkitFromStartingPortal(); // before the toolkit starts
    const auto app = openDisplay([&] { return new QApplication(qtArgc, qtArgv); });
    QApplication::setApplicationName(QStringLiteral("ruvelka"));
    QApplication::setApplicationVersion(QStringLiteral(RUVELKA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(RUVELKA_APP_ID));
    QApplication::setWindowIcon(appIcon());
    QtTranslations::install(*app); // before any text of Qt's own is made
    Appearance::follow(*app); // the window is drawn in the desktop's colours from the first

    // The window at the size of the desktop's text, before it is first shown, and as it changes.
    const TextSize textSize;
    Form1 form;
    const auto followText
        = [&] { form.setTextSize(textSize.layoutFactor(), textSize.fontScaling()); };
    followText();
    QObject::connect(&textSize, &TextSize::changed, &form, followText);
    form.showCentred();
    return QApplication::exec();
}
