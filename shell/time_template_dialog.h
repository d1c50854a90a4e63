// The time-template dialog "Plantillas Horarias": lists the templates the run read from the document, shows
// the one whose code is in the combo box with its slots, and gives back that code, trimmed, however it closes.
#pragma once

#include "inbound/time_templates.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace shell {

class TPlantillas : public QDialog {
    Q_OBJECT

public:
    // The dialog lists `offered` when it is first shown; values are shown as written, blanks kept.
    explicit TPlantillas(inbound::TimeTemplates offered, QWidget* owner = nullptr);
    ~TPlantillas() override;

    // The code in the combo box when the dialog closed, without codes 0 to 32 at either end; empty before.
    const QString& plantillaElegida() const { return PlantillaElegida; }

    // Lists the template codes and shows the first one. Runs once, on first showing.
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

    inbound::TimeTemplates offered_;
    bool activated_ = false;
};

}  // namespace shell
