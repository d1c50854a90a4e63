// The modal-dialog driver: polls for the active modal widget and runs each step from its own
// zero-time timer, so that a step opening a nested dialog never blocks the polling.
#include "modal_driver.h"

#include <QApplication>
#include <QDialog>

namespace {
const char* const handledProperty = "modalDriverHandled";
}

ModalDriver::ModalDriver(int watchdogMilliseconds)
{
    connect(&pollTimer_, &QTimer::timeout, this, &ModalDriver::poll);
    pollTimer_.start(10);
    watchdogTimer_.setSingleShot(true);
    connect(&watchdogTimer_, &QTimer::timeout, this, &ModalDriver::watchdog);
    watchdogTimer_.start(watchdogMilliseconds);
}

ModalDriver& ModalDriver::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

QStringList ModalDriver::problems() const
{
    QStringList all = unexpected_;
    if (timedOut_)
        all << QStringLiteral("watchdog");
    if (!steps_.empty())
        all << QStringLiteral("%1 step(s) never ran").arg(steps_.size());
    return all;
}

void ModalDriver::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog may reuse the address of one already closed: the mark is on the object itself.
    if (!modal || !modal->isVisible() || modal->property(handledProperty).toBool())
        return;
    modal->setProperty(handledProperty, true);
    QPointer<QWidget> dialog(modal);
    if (steps_.empty()) {
        unexpected_ << QString::fromLatin1(modal->metaObject()->className());
        QTimer::singleShot(0, this, [dialog] {
            if (auto* d = qobject_cast<QDialog*>(dialog.data()))
                d->reject();
        });
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    QTimer::singleShot(0, this, [dialog, step] {
        if (dialog)
            step(dialog.data());
    });
}

void ModalDriver::watchdog()
{
    timedOut_ = true;
    pollTimer_.stop();
    // Keep closing until nothing modal is left, nested dialogs included.
    auto* closer = new QTimer(this);
    connect(closer, &QTimer::timeout, this, [closer] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
        else
            closer->stop();
    });
    closer->start(20);
}
