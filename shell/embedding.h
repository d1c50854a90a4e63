// Embedded mode: the window drawn inside a window of another program, named by its handle.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>

namespace shell {

// Whether handle names an existing window on the display this program uses (an X window id on X11,
// an HWND on Windows). False on platforms without foreign windows, such as offscreen.
bool hostWindowExists(std::uint32_t handle);

// Makes window a frameless child of the host window at its top-left corner. Returns the host's
// QWindow (owned by the caller), or null when the host does not exist: window is then untouched.
QWindow* embedInHost(QWidget* window, std::uint32_t handle);

}  // namespace shell
