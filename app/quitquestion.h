// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// The question asked before the program quits through its own button.
namespace QuitQuestion {

// Asks, modal to the parent, whether to quit; true only if the answer is Yes.
bool ask(QWidget *parent);

} // namespace QuitQuestion
