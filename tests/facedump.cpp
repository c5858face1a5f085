// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Tells the end-to-end tests what the program shows, from the same code the program uses:
//   facedump faces     the six faces as raw 8-bit RGB, face 1 first, row by row
//   facedump rolls N   the faces of the first N roll steps, one number a line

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
    std::fprintf(stderr, "usage: facedump faces | facedump rolls N\n");
    return 2;
}
