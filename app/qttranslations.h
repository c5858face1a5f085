// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (the Yes and No of a question) in the language of the desktop.
namespace QtTranslations {

// Loads and installs Qt's translation for the system's language; the translator belongs to the
// application. Returns nullptr, quietly, where Qt has no translation: the texts stay English.
QTranslator *install(QCoreApplication &app);

} // namespace QtTranslations
