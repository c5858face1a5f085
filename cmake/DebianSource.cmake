# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT

# What the build takes from the Debian package's source (debian/), where it is said once.

# ruvelka_debian_control_field(VARIABLE FIELD): the value of FIELD in the source's paragraph of
# debian/control (a one-line field), in VARIABLE; a missing field is an error.
function(ruvelka_debian_control_field variable field)
    set(control "${PROJECT_SOURCE_DIR}/debian/control")
    file(STRINGS "${control}" lines REGEX "^${field}:")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "debian/control: no one ${field} field")
    endif()
    string(REGEX REPLACE "^${field}: *" "" value "${lines}")
    set(${variable} "${value}" PARENT_SCOPE)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${control}")
endfunction()
