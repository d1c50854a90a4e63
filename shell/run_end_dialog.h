// The end of a completed run: "Proceso finalizado", then what the person must know (data that did not
// arrive, with a warning icon and its count; where the result document went), the way to the report,
// and, after an inbound run in stand-alone mode, "Deshacer".
#pragma once

#include "shell/person.h"

#include <QDialog>

namespace shell {

class RunEndDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's answer when the person pressed "Deshacer".
    static constexpr int undoAnswer = 2;

    RunEndDialog(const RunEnd& end, const QString& title, QWidget* parent = nullptr);

private:
    void showReport();

    const RunEnd& end_;
};

}  // namespace shell
