// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "kdetheme.h"

#include "themeplugin.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QStyle>

namespace KdeTheme {

namespace {

    // Plasma's theme is a plugin of Qt's, loaded only where Qt takes it: on a KDE desktop Qt
    // loads it by the desktop's name alone, whatever theme it is asked for. Its file's name is
    // Plasma's (KDEPlasmaPlatformTheme6.so).
    constexpr char PlasmasPlugin[] = "KDEPlasmaPlatformTheme";

} // namespace

Kind running()
{
    if (ThemePlugin::loaded(PlasmasPlugin))
        return Kind::Plasmas;
    // Qt's KDE theme is the one that lays dialog buttons out as KDE does.
    if (QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout)
        == QDialogButtonBox::KdeLayout)
        return Kind::Qts;
    return Kind::None;
}

} // namespace KdeTheme
