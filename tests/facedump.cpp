// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Tells the end-to-end tests what the program shows, from the same code the program uses:
//   facedump faces     the six faces as raw 8-bit RGB, face 1 first, row by row
//   facedump rolls N   the faces of the first N roll steps, one number a line
//   facedump locate PNG FACE   "x y" of the face's picture in the image, or nothing

#include "dieface.h"
#include "facerule.h"
#include "rollgenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "faces") == 0) {
        for (int face = 1; face <= DieFace::Count; ++face) {
            const QImage image = DieFace::image(face).convertToFormat(QImage::Format_RGB888);
            for (int y = 0; y < image.height(); ++y)
                std::fwrite(image.constScanLine(y), 3, image.width(), stdout);
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "rolls") == 0) {
        RollGenerator generator;
        for (long i = std::atol(argv[2]); i > 0; --i)
            std::printf("%d\n", faceForDraw(generator.draw()));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "locate") == 0) {
        const QImage shot
            = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        const QImage face = DieFace::image(std::atoi(argv[3]));
        if (shot.isNull())
            return 1;
        const auto rowMatches = [&](int x, int y, int row) {
            return std::memcmp(shot.constScanLine(y + row) + 4 * x, face.constScanLine(row),
                       4 * face.width())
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
    std::fprintf(stderr, "usage: facedump faces | rolls N | locate PNG FACE\n");
    return 2;
}
