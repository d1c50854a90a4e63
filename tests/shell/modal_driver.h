// Answers the modal dialogs a handler opens, one scripted step per dialog, in order; a watchdog
// rejects whatever is left open so that a broken handler fails the test instead of hanging it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(QWidget* dialog)>;

    explicit ModalDriver(int watchdogMilliseconds = 20000);

    // The next dialog that opens is handed to step.
    ModalDriver& then(Step step);

    // True when every step has run and no dialog came unasked.
    bool allAnswered() const { return steps_.empty() && unexpected_.isEmpty() && !timedOut_; }
    // Class names of dialogs that opened without a step, or "watchdog" when it fired.
    QStringList problems() const;

private:
    void poll();
    void watchdog();

    std::deque<Step> steps_;
    QStringList unexpected_;
    bool timedOut_ = false;
    QTimer pollTimer_;
    QTimer watchdogTimer_;
};
