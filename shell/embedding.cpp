// Adopting a foreign host window; whether the host exists is the platform's question (host_window_*.cpp).
#include "shell/embedding.h"

namespace shell {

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
