// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "kdetheme.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QStyle>

#include <link.h>

#include <cstring>

namespace KdeTheme {

namespace {

    // Plasma's theme is a plugin of Qt's, loaded only where Qt takes it: on a KDE desktop Qt
    // loads it by the desktop's name alone, whatever theme it is asked for. Its file's name is
    // Plasma's (KDEPlasmaPlatformTheme6.so); Qt tells no theme's name.
    constexpr char PlasmasPlugin[] = "KDEPlasmaPlatformTheme";

    bool plasmasThemeLoaded()
    {
        const auto isPlasmas = [](dl_phdr_info *info, size_t, void *) -> int {
            const char *path = info->dlpi_name;
            const char *slash = path ? std::strrchr(path, '/') : nullptr;
            const char *name = slash ? slash + 1 : path;
            return name && std::strncmp(name, PlasmasPlugin, sizeof PlasmasPlugin - 1) == 0;
        };
        return dl_iterate_phdr(isPlasmas, nullptr) != 0;
    }

} // namespace

Kind running()
{
    if (plasmasThemeLoaded())
        return Kind::Plasmas;
    // Qt's KDE theme is the one that lays dialog buttons out as KDE does.
    if (QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout)
        == QDialogButtonBox::KdeLayout)
        return Kind::Qts;
    return Kind::None;
}

} // namespace KdeTheme
