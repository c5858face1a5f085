// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Draws the program's window as it opens and writes it as PNG: the screenshot the metainfo
// shows, data/screenshot.png, and what the install test compares it with.
//   screenshot FILE
// The window is drawn on the offscreen platform at two device pixels to the pixel, with the
// fonts of screenshot-fonts.conf only (DejaVu Sans), so that every machine draws the same
// pixels.

#include "form1.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot FILE\n");
        return 2;
    }
    // Nothing of the desktop's or the user's choosing: no theme, style, font or scale of theirs.
    for (const char *name : { "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_FONT_DPI",
             "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "QT_AUTO_SCREEN_SCALE_FACTOR" })
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("FONTCONFIG_FILE", RUVELKA_SCREENSHOT_FONTS);
    QTemporaryDir runtime; // Qt wants one; none may be set where the tests run
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    int qtArgc = 1; // the file is the tool's, not Qt's
    QApplication app(qtArgc, argv);
    const QString family = QFontInfo(QApplication::font()).family();
    if (family != QLatin1String("DejaVu Sans")) {
        std::fprintf(stderr, "screenshot: the font is %s, not DejaVu Sans (fonts-dejavu-core)\n",
            qPrintable(family));
        return 1;
    }

    Form1 form;
    form.showCentred(); // as the program shows it
    form.activateWindow(); // and as a desktop does with a window it opens: Start has the focus
    QApplication::processEvents();
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
