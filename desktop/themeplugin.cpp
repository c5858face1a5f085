// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "themeplugin.h"

#include <link.h>

#include <cstring>

namespace ThemePlugin {

bool loaded(const char *prefix)
{
    const auto named = [](dl_phdr_info *info, size_t, void *wanted) -> int {
        const char *path = info->dlpi_name;
        const char *slash = path ? std::strrchr(path, '/') : nullptr;
        const char *name = slash ? slash + 1 : path;
        const auto *start = static_cast<const char *>(wanted);
        return name && std::strncmp(name, start, std::strlen(start)) == 0;
    };
    return dl_iterate_phdr(named, const_cast<char *>(prefix)) != 0;
}

} // namespace ThemePlugin
