// The time-template dialog "Plantillas Horarias": lists the templates of an exchange document, shows the
// one whose code is in the combo box with its slots, and gives back that code, trimmed, however it closes.
#pragma once

#include "exchange/exchange_document.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace shell {

class TPlantillas : public QDialog {
    Q_OBJECT

public:
    // The dialog loads `archivoXML` itself when it is first shown; values are shown untrimmed, as text
    // of `codePage`, the code page the run reads the document with.
    TPlantillas(std::filesystem::path archivoXML, const text::AnsiCodePage& codePage,
                QWidget* owner = nullptr);
    ~TPlantillas() override;

    // The code in the combo box when the dialog closed, without codes 0 to 32 at either end; empty before.
    const QString& plantillaElegida() const { return PlantillaElegida; }

    // Loads the document, lists the template codes, shows the first one. Runs once, on first showing.
    void FormActivate();
    // Shows the name, dates and slot texts of the template whose code equals the combo text exactly.
    void ComboBoxPlantillaChange();
    void BitBtnContinuarClick();
    void FormClose();

signals:
    // F1 in the dialog: the help topic its controls carry (3).
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void done(int result) override;

private:
    QWidget* Draw3D4;
    QLabel* LabelPlantillas;
    QLabel* LabelPlanFec1;
    QLabel* LabelPlanFec2;
    QPushButton* BitBtnContinuar;
    QComboBox* ComboBoxPlantilla;
    QLabel* LabelNombre;
    QListWidget* ListBox1;
    QLabel* Label1;
    QString PlantillaElegida;

    QString shown(const exchange::Record& record, std::size_t position) const;

    std::filesystem::path archivoXML_;
    const text::AnsiCodePage& codePage_;
    bool activated_ = false;
    // The dialog's own document and the record lists taken from it; the records point into it.
    std::optional<exchange::ExchangeDocument> document_;
    std::vector<exchange::Record> templates_;
    std::vector<exchange::Record> slots_;
};

}  // namespace shell
