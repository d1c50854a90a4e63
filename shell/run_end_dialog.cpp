// The dialog stays open while the report window is read, so the person can still undo afterwards.
#include "shell/run_end_dialog.h"

#include "app/window_texts.h"
#include "shell/qt_paths.h"
#include "shell/report_window.h"
#include "shell/text_for_display.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace shell {
namespace {

QLabel* textLabel(const QString& text, const char* name, QWidget* parent)
{
    // Selectable with the mouse, so a path or count can be copied.
    auto* label = new QLabel(wrappableAtSeparators(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* iconLabel(QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // A 32-pixel icon from the dialog's own style.
    label->setPixmap(parent->style()->standardIcon(icon).pixmap(32));
    label->setAlignment(Qt::AlignTop);
    return label;
}

}  // namespace

// `end_` is a reference: the RunEnd passed in must outlive the dialog. It does in
// QtPerson::tellFinished, which runs `exec()` before returning.
RunEndDialog::RunEndDialog(const RunEnd& end, const QString& title, QWidget* parent) : QDialog(parent), end_(end)
{
    setObjectName(QStringLiteral("RunEnd"));
    setWindowTitle(title);
    auto* grid = new QGridLayout(this);
    // Column 0 holds only the warning icon; column 1 takes the spare width.
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    grid->addWidget(textLabel(fromUtf8(app::texts::finished), "RunEndMessage", this), 0, 1);
    // `row` is the next free row. With both a loss and a place line it ends at 3.
    int row = 1;
    if (!end.lossLine.empty()) {
        grid->addWidget(iconLabel(QStyle::SP_MessageBoxWarning, this), row, 0);
        grid->addWidget(textLabel(fromUtf8(end.lossLine) + QLatin1Char('.'), "RunEndLoss", this), row++, 1);
    }
    if (!end.placeLine.empty())
        grid->addWidget(textLabel(fromUtf8(end.placeLine) + QLatin1Char('.'), "RunEndPlace", this), row++, 1);

    auto* buttons = new QDialogButtonBox(this);
    const auto add = [&](std::string_view caption, const char* name, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(fromUtf8(caption), role);
        button->setObjectName(QLatin1String(name));
        // Only Accept takes Enter; the other buttons would otherwise become default when focused.
        button->setAutoDefault(false);
        return button;
    };
    connect(add(end.lossLine.empty() ? app::texts::showReport : app::texts::showLost, "ShowReport",
                QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &RunEndDialog::showReport);
    // The folder button needs both a folder and a line saying where the document went.
    if (!end.report.folder.empty() && !end.placeLine.empty()) {
        const QUrl folder = QUrl::fromLocalFile(toQString(end.report.folder));
        connect(add(app::texts::openFolder, "OpenFolder", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                [folder] { QDesktopServices::openUrl(folder); });
    }
    if (end.offerUndo)
        connect(add(app::texts::undo, "Undo", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                [this] { done(undoAnswer); });
    QPushButton* accept = add(app::texts::accept, "Accept", QDialogButtonBox::AcceptRole);
    accept->setDefault(true);
    accept->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, row + 1, 0, 1, 2);
    // The free row becomes an 8-pixel gap. With row 3, the gap is row 3 and the buttons sit in row
    // 4 across both columns.
    grid->setRowMinimumHeight(row, 8);
    setMinimumWidth(420);
}

void RunEndDialog::showReport()
{
    // The report is modal over this dialog, which stays open behind it.
    ReportWindow report(end_.report, this);
    report.exec();
}

}  // namespace shell
