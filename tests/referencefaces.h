// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFile>
#include <QImage>
#include <QRgb>
#include <QString>

// The six faces as they must look, read from the text pictures in tests/fixtures/faces: one
// character a pixel, '.' white, '#' black, '-' the die's blue. Nothing here comes from the
// program's own drawing code.
namespace ReferenceFaces {

inline constexpr QRgb White = qRgb(255, 255, 255);
inline constexpr QRgb Black = qRgb(0, 0, 0);
inline constexpr QRgb Blue = qRgb(64, 0, 255);

inline char symbol(QRgb pixel)
{
    switch (pixel | 0xff000000) {
    case White:
        return '.';
    case Black:
        return '#';
    case Blue:
        return '-';
    }
    return '?';
}

// A text picture, one of '.', '#' and '-' a pixel in lines of equal length, as a square
// image in QImage::Format_RGB32; a null image if the file is missing or malformed.
inline QImage readTextPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QList<QByteArray> rows = file.readAll().split('\n');
    const int side = int(rows.first().size());
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        if (y >= rows.size() || rows[y].size() != side)
            return {};
        for (int x = 0; x < side; ++x) {
            switch (rows[y][x]) {
            case '.':
                picture.setPixel(x, y, White);
                break;
            case '#':
                picture.setPixel(x, y, Black);
                break;
            case '-':
                picture.setPixel(x, y, Blue);
                break;
            default:
                return {};
            }
        }
    }
    return picture;
}

// The face's picture, 61 x 61 pixels; a null image if its file is missing or wrong.
inline QImage face(int face)
{
    const QImage picture
        = readTextPicture(QStringLiteral(RUVELKA_FIXTURES_DIR "/faces/%1.txt").arg(face));
    return picture.size() == QSize(61, 61) ? picture : QImage();
}

// Which face a picture shows, pixel for pixel, at whatever whole device-pixel ratio it is
// tagged with; 0 if none.
inline int faceOf(const QImage &shown)
{
    const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    const int whole = qRound(ratio);
    if (whole != ratio || picture.size() != QSize(61 * whole, 61 * whole))
        return 0;
    static const QImage references[] = { face(1), face(2), face(3), face(4), face(5), face(6) };
    for (int n = 1; n <= 6; ++n) {
        const QImage &reference = references[n - 1];
        bool same = true;
        for (int y = 0; same && y < picture.height(); ++y)
            for (int x = 0; same && x < picture.width(); ++x)
                same = (picture.pixel(x, y) | 0xff000000) == reference.pixel(x / whole, y / whole);
        if (same)
            return n;
    }
    return 0;
}

} // namespace ReferenceFaces
