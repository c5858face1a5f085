// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The face a draw r in [0, 1) shows: the integer part of r * 6 + 1, worked out in double
// precision so that it is exact for every float. Values 1 to 5 give faces 1 to 5; anything
// else, including draws outside [0, 1), gives face 6.
std::int16_t faceForDraw(float r);
