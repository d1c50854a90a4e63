// "Copias anteriores": the kept copies of the working tables, newest first, with their date and time,
// their tables and rows, and which are incomplete; "Restaurar" answers with the copy chosen.
#pragma once

#include "app/kept_copy_list.h"

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;
class QPushButton;

namespace shell {

class KeptCopiesDialog : public QDialog {
    Q_OBJECT
public:
    KeptCopiesDialog(std::vector<app::KeptCopyEntry> copies, QWidget* parent = nullptr);

    // The folder of the copy selected when "Restaurar" was pressed.
    std::string chosenFolder() const;

signals:
    void helpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int selectedCopy() const;

    std::vector<app::KeptCopyEntry> copies_;
    QTreeWidget* list_;
    QPushButton* restore_;
};

}  // namespace shell
