// The report of a run in a window of its own: what did not arrive first and marked, then the whole
// report as the command line writes it, to save, copy, or go to the folder it speaks of. Resizable;
// its size is remembered.
#pragma once

#include "app/run_end.h"

#include <QDialog>

class QLabel;
class QTextBrowser;

namespace shell {

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow(app::RunReportView report, QWidget* parent = nullptr);

    // "Guardar el informe…": the file dialog, then the report written whole (UTF-8) into the file chosen.
    void saveReport();
    // The report as its file holds it, for "Copiar".
    void copyReport();
    QTextBrowser* view() const { return view_; }

protected:
    void done(int result) override;

private:
    app::RunReportView report_;
    QTextBrowser* view_;
    QLabel* status_;  // what Guardar or Copiar did
};

}  // namespace shell
