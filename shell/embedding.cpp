// Checking and adopting a foreign host window; the platform calls of embedded mode live here only.
#include "shell/embedding.h"

#include <QGuiApplication>

#if defined(_WIN32)
#include <windows.h>
#elif defined(TESSARO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace shell {

bool hostWindowExists(std::uint32_t handle)
{
    if (handle == 0)
        return false;
#if defined(_WIN32)
    return IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle))) != 0;
#elif defined(TESSARO_HAVE_XCB)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Offscreen answers with an interface but no connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, handle), &error);
    const bool exists = reply != nullptr;
    std::free(reply);
    std::free(error);
    return exists;
#else
    return false;
#endif
}

QWindow* embedInHost(QWidget* window, std::uint32_t handle)
{
    // Qt accepts any number as a parent and leaves the window unmapped when it names nothing, which
    // would leave an invisible process behind: check first.
    if (!hostWindowExists(handle))
        return nullptr;
    QWindow* host = QWindow::fromWinId(static_cast<WId>(handle));
    if (!host)
        return nullptr;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->winId();  // creates the native window, so that it can be given its parent
    window->windowHandle()->setParent(host);
    window->move(0, 0);
    return host;
}

}  // namespace shell
