// "What will change": the counts of what the document adds, removes and changes in the working
// tables, the details one click away, "Continuar" / "Cancelar", and the check box that stops the question.
#pragma once

#include "app/changes_preview.h"

#include <QDialog>

class QCheckBox;

namespace shell {

class ChangesDialog : public QDialog {
    Q_OBJECT
public:
    ChangesDialog(const app::ChangesPreview& changes, QWidget* parent = nullptr);

    bool askAgain() const;

private:
    QCheckBox* dontAsk_;
};

}  // namespace shell
