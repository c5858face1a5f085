// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "rollgenerator.h"

float RollGenerator::draw()
{
    // The top 24 bits of a 32-bit output fit a float's significand exactly; scaled by 2^-24
    // they give every multiple of 2^-24 in [0, 1), the largest being the largest float below 1.
    constexpr float scale = 0x1p-24f;
    return static_cast<float>(engine() >> 8) * scale;
}
