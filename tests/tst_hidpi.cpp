// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// The window on a screen with several device pixels to the pixel. The ratio is the process's
// (QT_SCALE_FACTOR, set by the test's runner), so each ratio runs as a test of its own.

#include "windowtesthelpers.h"

#include <QApplication>
#include <QtMath>

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void dieIsSharp();
};

void TestHiDpi::dieIsSharp()
{
    Form1 form;
    WindowParts parts(form);
    QVERIFY(parts.complete());
    form.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal ratio = form.devicePixelRatioF();
    QVERIFY2(ratio > 1, "run with QT_SCALE_FACTOR above 1");

    // The layout is the same in pixels of the layout; the screen shows it at the ratio.
    QCOMPARE(form.size(), QSize(213, 174));
    QCOMPARE(parts.die->geometry(), QRect(72, 56, 65, 65));
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(qRound(213 * ratio), qRound(174 * ratio)));

    // The picture the die shows, and drags, is made for the screen's pixels.
    const QPixmap shown = parts.die->facePixmap();
    QCOMPARE(shown.devicePixelRatio(), ratio);
    QCOMPARE(shown.size(), QSize(qRound(61 * ratio), qRound(61 * ratio)));

    const QImage face = ReferenceFaces::face(1);
    const int x0 = qCeil(74 * ratio), y0 = qCeil(58 * ratio);
    const int x1 = qFloor(135 * ratio), y1 = qFloor(119 * ratio);
    const int whole = int(ratio);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (whole == ratio) {
                // Each pixel of the picture is a whole block of its colour.
                QCOMPARE(pixel | 0xff000000, face.pixel((x - x0) / whole, (y - y0) / whole));
            } else {
                QVERIFY2(pixel == ReferenceFaces::White || pixel == ReferenceFaces::Black
                        || pixel == ReferenceFaces::Blue,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(pixel, 0, 16).arg(x).arg(y)));
            }
        }
    }
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
