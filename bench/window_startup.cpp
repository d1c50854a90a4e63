// The window as the program starts it, offscreen, ending as soon as it is first exposed: prints the
// wall clock at that moment so that the caller, who took the clock before starting it, has the start-up.
#include "profiles/profile.h"
#include "shell/application.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

class FirstExposure : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) != nullptr) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("shown_ns=%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            // Only the start-up is measured; the window's own shutdown is not.
            std::_Exit(0);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    QApplication app(argc, argv);
    FirstExposure watcher;
    app.installEventFilter(&watcher);
    return shell::runApplication(app, profiles::builtProfile(), arguments);
}
