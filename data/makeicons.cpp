// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Writes the program's icon in the hicolor theme's layout, in what the build asks for:
//   makeicons DIR NAME ITEM...
// where every ITEM is one of
//   SIZE           DIR/<n>x<n>/apps/NAME.png: the icon face as the program draws it, scaled
//                  by whole pixels
//   SIZE=LAYOUT    DIR/<n>x<n>/apps/NAME.png: from LAYOUT, the face laid out by hand for a
//                  small size, as text: n rows of n characters, . for nothing, k black, b blue,
//                  w white; lines starting with # are comments
//   scalable       DIR/scalable/apps/NAME.svg: the icon face's outline and pips as polygons

#include "dieface.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

QString folder(const QString &root, const QString &size)
{
    return QStringLiteral("%1/%2/apps").arg(root, size);
}

std::optional<QImage> fromLayout(const QString &file, int size)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makeicons: cannot read %s\n", qPrintable(file));
        return std::nullopt;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    int y = 0;
    QTextStream text(&in);
    for (int number = 1; !text.atEnd(); ++number) {
        const QString line = text.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (y == size || line.size() != size) {
            std::fprintf(stderr, "makeicons: %s:%d: not a row of a %dx%d layout\n",
                qPrintable(file), number, size, size);
            return std::nullopt;
        }
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y++));
        for (int x = 0; x < size; ++x) {
            switch (line[x].unicode()) {
            case '.':
                pixels[x] = qRgba(0, 0, 0, 0);
                break;
            case 'k':
                pixels[x] = DieFace::Black;
                break;
            case 'b':
                pixels[x] = DieFace::Blue;
                break;
            case 'w':
                pixels[x] = DieFace::White;
                break;
            default:
                std::fprintf(stderr, "makeicons: %s:%d: %c is no colour of the die\n",
                    qPrintable(file), number, line[x].toLatin1());
                return std::nullopt;
            }
        }
    }
    if (y != size) {
        std::fprintf(stderr, "makeicons: %s: %d rows, not %d\n", qPrintable(file), y, size);
        return std::nullopt;
    }
    return image;
}

// A cut square as dieface.cpp draws it, in the coordinates of the pixels' edges: the box's
// outer edge with its corners cut off by `cut`, for the line; the same one pixel further in,
// cut one less, for the fill.
QString octagon(int x0, int y0, int x1, int y1, int cut)
{
    const int points[8][2] = {
        { x0 + cut, y0 },
        { x1 - cut, y0 },
        { x1, y0 + cut },
        { x1, y1 - cut },
        { x1 - cut, y1 },
        { x0 + cut, y1 },
        { x0, y1 - cut },
        { x0, y0 + cut },
    };
    QStringList out;
    for (const auto &point : points)
        out << QStringLiteral("%1,%2").arg(point[0]).arg(point[1]);
    return out.join(QLatin1Char(' '));
}

void cutSquare(QTextStream &svg, const DieFace::Box &box, int cut, QRgb line, QRgb fill)
{
    const auto polygon = [&](QRgb colour, int inset, int cutHere) {
        svg << QStringLiteral("  <polygon fill=\"%1\" points=\"%2\"/>\n")
                   .arg(QColor(colour).name(),
                       octagon(box.x0 + inset, box.y0 + inset, box.x1 + 1 - inset,
                           box.y1 + 1 - inset, cutHere));
    };
    polygon(line, 0, cut);
    polygon(fill, 1, cut - 1);
}

bool writeScalable(const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    QTextStream svg(&out);
    const DieFace::Box &die = DieFace::Outline;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- The icon face as the program draws it, one unit to a pixel of the face. -->\n"
        << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                          "viewBox=\"%1 %2 %3 %4\">\n")
               .arg(die.x0)
               .arg(die.y0)
               .arg(die.x1 + 1 - die.x0)
               .arg(die.y1 + 1 - die.y0);
    cutSquare(svg, die, DieFace::OutlineCut, DieFace::Black, DieFace::Blue);
    for (const DieFace::Box &pip : DieFace::pipBoxes(DieFace::IconFace))
        cutSquare(svg, pip, DieFace::PipCut, DieFace::Black, DieFace::White);
    svg << "</svg>\n";
    svg.flush();
    return out.error() == QFile::NoError;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: makeicons DIR NAME SIZE|SIZE=LAYOUT|scalable...\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const QString item = QString::fromLocal8Bit(argv[i]);
        if (item == QLatin1String("scalable")) {
            const QString dir = folder(root, item);
            const QString file = QStringLiteral("%1/%2.svg").arg(dir, name);
            if (!QDir().mkpath(dir) || !writeScalable(file)) {
                std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(file));
                return 1;
            }
            continue;
        }
        const QString sizeText = item.section(QLatin1Char('='), 0, 0);
        const QString layout = item.section(QLatin1Char('='), 1);
        bool isNumber = false;
        const int size = sizeText.toInt(&isNumber);
        if (!isNumber || size < 1) {
            std::fprintf(stderr, "makeicons: %s is no size\n", argv[i]);
            return 2;
        }
        std::optional<QImage> icon;
        if (layout.isEmpty())
            icon = DieFace::icon(DieFace::IconFace, size);
        else if (!(icon = fromLayout(layout, size)))
            return 1;
        const QString dir = folder(root, QStringLiteral("%1x%1").arg(size));
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !icon->save(file, "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
