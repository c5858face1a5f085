// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "facerule.h"

std::int16_t faceForDraw(float r)
{
    const double x = static_cast<double>(r) * 6.0 + 1.0;
    // Written so that NaN fails the test too; inside the range truncation is the floor.
    if (x >= 1.0 && x < 6.0)
        return static_cast<std::int16_t>(x);
    return 6;
}
