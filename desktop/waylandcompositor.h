// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

// What the Wayland compositor of the session offers, asked before the toolkit starts.
namespace WaylandCompositor {

// Whether the compositor draws the frames of its Wayland windows itself (it offers
// zxdg_decoration_manager_v1, as KWin does). Its display is the one the session names
// (WAYLAND_DISPLAY); false where it names none, where the compositor does not answer at once,
// and where it handed the program a connection of its own (WAYLAND_SOCKET), which is left
// untouched for the toolkit.
bool drawsWindowFrames();

} // namespace WaylandCompositor
