// The time-template dialog "Plantillas Horarias": its fixed layout on a gradient panel and the four
// handlers that keep the labels and the slot list following the combo box text.
#include "shell/time_template_dialog.h"

#include "shell/gradient_panel.h"
#include "shell/help_topics.h"
#include "shell/window_fonts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace shell {

namespace {

constexpr int kSlotItemHeight = 13;
const QColor kSkyBlue(166, 202, 240);
const QColor kMaroon(128, 0, 0);
// The system colour for inactive caption text in the Windows standard scheme.
const QColor kInactiveCaptionText(212, 208, 200);

// A name longer than its label is drawn on one line and cut with "…", never as a second line sliced
// by the label's bottom edge; text() keeps the whole name, the tooltip shows it.
class OneLineLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry, const QFont& labelFont,
              const QColor& colour, bool oneLine = false)
{
    auto* result = oneLine ? new OneLineLabel(text, parent) : new QLabel(text, parent);
    result->setObjectName(name);
    result->setGeometry(geometry);
    result->setFont(labelFont);
    result->setWordWrap(!oneLine);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, colour);
    result->setPalette(palette);
    result->setForegroundRole(QPalette::WindowText);
    return result;
}

// Codes 0 to 32 off both ends, as the step trims; QString::trimmed would also take the no-break space.
QString trimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

}  // namespace

TPlantillas::TPlantillas(inbound::TimeTemplates offered, QWidget* owner)
    : QDialog(owner), offered_(std::move(offered))
{
    setObjectName("Plantillas");
    setWindowTitle("Plantillas Horarias");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(windowFont("MS Sans Serif", 11, false));
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    move(368, 228);
    resize(369, 193);

    Draw3D4 = new GradientPanel(kSkyBlue, Qt::white, kInactiveCaptionText, this);
    Draw3D4->setObjectName("Draw3D4");
    Draw3D4->setGeometry(0, 0, 369, 193);

    const QFont heading = windowFont("Arial", 13, true);
    const QFont shownValue = windowFont("Arial", 16, true);
    LabelPlantillas = label(Draw3D4, "LabelPlantillas",
                            "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Horvane.",
                            {16, 2, 321, 33}, heading, palette().color(QPalette::WindowText));
    LabelPlanFec1 = label(Draw3D4, "LabelPlanFec1", "-", {9, 106, 120, 23}, shownValue, kMaroon);
    LabelPlanFec2 = label(Draw3D4, "LabelPlanFec2", "-", {9, 138, 120, 23}, shownValue, kMaroon);

    BitBtnContinuar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Continuar", Draw3D4);
    BitBtnContinuar->setObjectName("BitBtnContinuar");
    BitBtnContinuar->setGeometry(255, 165, 89, 25);
    BitBtnContinuar->setFont(windowFont("MS Sans Serif", 11, true));
    BitBtnContinuar->setDefault(true);
    connect(BitBtnContinuar, &QPushButton::clicked, this, [this] {
        BitBtnContinuarClick();
        accept();
    });

    ComboBoxPlantilla = new QComboBox(Draw3D4);
    ComboBoxPlantilla->setObjectName("ComboBoxPlantilla");
    ComboBoxPlantilla->setGeometry(8, 49, 81, 21);
    ComboBoxPlantilla->setEditable(true);
    ComboBoxPlantilla->setCompleter(nullptr);  // typed codes are never completed
    ComboBoxPlantilla->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPlantilla->setFont(windowFont("MS Sans Serif", 11, true));
    QPalette yellow = ComboBoxPlantilla->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    ComboBoxPlantilla->setPalette(yellow);
    connect(ComboBoxPlantilla, &QComboBox::editTextChanged, this, &TPlantillas::ComboBoxPlantillaChange);

    LabelNombre = label(Draw3D4, "LabelNombre", "-", {9, 76, 120, 23}, shownValue, kMaroon, true);

    ListBox1 = new QListWidget(Draw3D4);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(152, 47, 193, 114);
    ListBox1->setSortingEnabled(false);
    ListBox1->setUniformItemSizes(true);

    Label1 = label(Draw3D4, "Label1", "HORAS", {215, 30, 67, 18}, shownValue, kMaroon);

    setTabOrder(BitBtnContinuar, ComboBoxPlantilla);
    setTabOrder(ComboBoxPlantilla, ListBox1);
    BitBtnContinuar->setFocus();
}

TPlantillas::~TPlantillas() = default;

void TPlantillas::FormActivate()
{
    const auto& templates = offered_.templates;
    {
        // Filling and selecting must not raise the change handler: it runs once, below.
        const QSignalBlocker quiet(ComboBoxPlantilla);
        if (templates.size() > 1) {
            ComboBoxPlantilla->clear();
            for (const inbound::TimeTemplate& offer : templates)
                ComboBoxPlantilla->addItem(QString::fromStdString(offer.writtenCode));
        }
        ComboBoxPlantilla->setCurrentIndex(0);
    }
    ComboBoxPlantillaChange();
}

void TPlantillas::ComboBoxPlantillaChange()
{
    const QString code = ComboBoxPlantilla->currentText();
    LabelNombre->setText("-");
    LabelNombre->setToolTip({});
    LabelPlanFec1->setText("-");
    LabelPlanFec2->setText("-");
    if (offered_.templates.size() > 1) {
        // When codes repeat, the last record with the code is the one that stays shown.
        for (const inbound::TimeTemplate& offer : offered_.templates) {
            if (QString::fromStdString(offer.writtenCode) == code) {
                const QString name = QString::fromStdString(offer.writtenName);
                LabelNombre->setText(name);
                LabelNombre->setToolTip(name);
                LabelPlanFec1->setText(QString::fromStdString(offer.writtenFirstDay));
                LabelPlanFec2->setText(QString::fromStdString(offer.writtenLastDay));
            }
        }
    }
    if (offered_.timeSlots.size() > 1) {
        ListBox1->clear();
        for (const inbound::TimeSlot& slot : offered_.timeSlots) {
            // The step passes over slots with fewer than two values; so does the list.
            if (!slot.named || QString::fromStdString(slot.templateCode) != code)
                continue;
            auto* item = new QListWidgetItem(QString::fromStdString(slot.name), ListBox1);
            item->setSizeHint({0, kSlotItemHeight});
        }
    }
}

void TPlantillas::BitBtnContinuarClick() { PlantillaElegida = trimControls(ComboBoxPlantilla->currentText()); }

void TPlantillas::FormClose() { PlantillaElegida = trimControls(ComboBoxPlantilla->currentText()); }

void TPlantillas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A modal dialog is activated as it is shown; showing is also what an offscreen platform reports.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TPlantillas::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Draw3D4->setGeometry(rect());  // the panel always covers the client area
}

void TPlantillas::keyPressEvent(QKeyEvent* event)
{
    // There is no way to cancel: Escape does not close the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Every control of the dialog leads to the page about choosing the template.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        emit helpRequested(templateHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPlantillas::done(int result)
{
    // Every way of closing (Continuar, Enter, the close box, the system menu) ends here.
    FormClose();
    QDialog::done(result);
}

}  // namespace shell
