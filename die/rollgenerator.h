// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <random>

// The die's source of chance: uniform single-precision draws in [0, 1).
//
// It always starts from the same state and is never reseeded, so every launch of the program
// throws the same faces tick for tick. The draw is defined entirely by the C++ standard
// (std::mt19937's default seed and an exact conversion of its output), so every compiler and
// standard library gives the same sequence.
class RollGenerator
{
public:
    float draw();

private:
    std::mt19937 engine;
};
