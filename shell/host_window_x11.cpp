// Whether an X window exists, asked of the X server Qt is connected to.
#include "shell/embedding.h"

#include <QGuiApplication>

#if defined(TESSARO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace shell {

bool hostWindowExists(std::uint32_t handle)
{
    if (handle == 0)
        return false;
#if defined(TESSARO_HAVE_XCB)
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
    // Built without XCB: no foreign window can be named.
    return false;
#endif
}

}  // namespace shell
