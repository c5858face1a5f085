// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Finds a die face in a screenshot, for the end-to-end tests that can only see the screen:
//   findface PNG FACE.txt    "x y" of the face's top-left in the image, or nothing
// FACE.txt is one of the text pictures of tests/fixtures/faces ('.' white, '#' black, '-' blue).

#include "referencefaces.h"

#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: findface PNG FACE.txt\n");
        return 2;
    }
    const QImage shot
        = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage face = ReferenceFaces::readTextPicture(QString::fromLocal8Bit(argv[2]));
    if (shot.isNull() || face.isNull())
        return 1;
    const auto rowMatches = [&](int x, int y, int row) {
        return std::memcmp(
                   shot.constScanLine(y + row) + 4 * x, face.constScanLine(row), 4 * face.width())
            == 0;
    };
    const int middle = face.height() / 2; // through the pips, rarely matched by chance
    for (int y = 0; y + face.height() <= shot.height(); ++y) {
        for (int x = 0; x + face.width() <= shot.width(); ++x) {
            if (!rowMatches(x, y, middle))
                continue;
            int row = 0;
            while (row < face.height() && rowMatches(x, y, row))
                ++row;
            if (row == face.height()) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
        }
    }
    return 0;
}
