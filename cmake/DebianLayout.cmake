# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT

# Run by CPack on the staged Debian package, after the project's install and before the
# package is made (CPACK_PRE_BUILD_SCRIPTS): what a Debian package build does past the install.
#  - Debian keeps games in /usr/games: the program moves there from /usr/bin, and the desktop
#    entry starts it from there (the desktop's search path need not hold /usr/games).
#  - Every ELF file is stripped as dh_strip strips it: symbols, the compiler's .comment and
#    the .note section.
#  - Folders and the program get mode 0755, every other file 0644, as dh_fixperms gives them:
#    the install and the stage take the builder's umask (002 for an ordinary user on Debian 13).
# CPACK_RUVELKA_APP_ID and CPACK_RUVELKA_STRIP come from the build (the CPack settings in
# CMakeLists.txt).

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return() # other kinds of package keep the install's layout
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr" OR NOT EXISTS "${usr}/bin/ruvelka")
    message(FATAL_ERROR "DebianLayout: no ${usr}/bin/ruvelka: is this the package's stage?")
endif()

file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/ruvelka" "${usr}/games/ruvelka")
file(GLOB left "${usr}/bin/*")
if(left)
    message(FATAL_ERROR "DebianLayout: /usr/bin holds more than the program: ${left}")
endif()
file(REMOVE_RECURSE "${usr}/bin")

set(entry "${usr}/share/applications/${CPACK_RUVELKA_APP_ID}.desktop")
file(READ "${entry}" text)
string(REGEX REPLACE "\nExec=ruvelka\n" "\nExec=/usr/games/ruvelka\n" debian_text "${text}")
if(debian_text STREQUAL text)
    message(FATAL_ERROR "DebianLayout: ${entry} has no line Exec=ruvelka")
endif()
file(WRITE "${entry}" "${debian_text}")

set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD "${CPACK_TEMPORARY_DIRECTORY}" PERMISSIONS ${folder_mode})
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
        continue()
    endif()
    if(IS_DIRECTORY "${entry}")
        file(CHMOD "${entry}" PERMISSIONS ${folder_mode})
        continue()
    endif()
    file(READ "${entry}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46") # "\x7fELF": the program, the one ELF file here
        execute_process(
            COMMAND "${CPACK_RUVELKA_STRIP}" --remove-section=.comment --remove-section=.note
                "${entry}"
            COMMAND_ERROR_IS_FATAL ANY)
        file(CHMOD "${entry}" PERMISSIONS ${folder_mode})
    else()
        file(CHMOD "${entry}" PERMISSIONS ${file_mode})
    endif()
endforeach()
