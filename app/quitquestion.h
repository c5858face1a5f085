// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QWidget;

// The question asked before the program quits through its own button.
namespace QuitQuestion {

// Asks, modal to the parent, whether to quit; true only if the answer is Yes. The question's
// fonts are the toolkit's grown `fontScaling` times, as the parent's are.
bool ask(QWidget *parent, qreal fontScaling = 1);

} // namespace QuitQuestion
