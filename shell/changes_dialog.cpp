// The details are hidden at first: the counts are what the person decides on.
#include "shell/changes_dialog.h"

#include "app/window_texts.h"
#include "shell/text_for_display.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

// The check box is made in the initializer list because askAgain() reads it after the dialog has
// closed. The other widgets are built top to bottom in the order the layout below stacks them.
ChangesDialog::ChangesDialog(const app::ChangesPreview& changes, QWidget* parent)
    : QDialog(parent), dontAsk_(new QCheckBox(fromUtf8(app::texts::dontAskAgain), this))
{
    setObjectName(QStringLiteral("Changes"));
    setWindowTitle(fromUtf8(app::texts::changesTitle));
    setSizeGripEnabled(true);
    auto* question = new QLabel(fromUtf8(app::texts::changesQuestion), this);
    question->setWordWrap(true);
    // Rich text ignores plain line breaks, so the counts are trimmed and each newline becomes
    // <br>. For example, "a\nb\n" becomes "a<br>b".
    auto* counts = new QLabel(fromUtf8(changes.counts).trimmed().replace(QLatin1Char('\n'), QStringLiteral("<br>")), this);
    counts->setObjectName(QStringLiteral("ChangesCounts"));
    counts->setTextFormat(Qt::RichText);
    // The format is set first so the bold tags added here are rendered as formatting and not shown
    // as text.
    counts->setText(QStringLiteral("<b>") + counts->text() + QStringLiteral("</b>"));
    auto* after = new QLabel(fromUtf8(app::texts::changesAfter), this);
    after->setWordWrap(true);
    auto* details = new QPlainTextEdit(fromUtf8(changes.details), this);
    details->setObjectName(QStringLiteral("ChangesDetails"));
    details->setReadOnly(true);
    details->setVisible(false);
    auto* showDetails = new QPushButton(fromUtf8(app::texts::changesDetails), this);
    showDetails->setObjectName(QStringLiteral("ShowChanges"));
    // Without this, the details button would become the default while it has focus, and Enter
    // would open the details instead of continuing.
    showDetails->setAutoDefault(false);
    // The details open one way only: the button is disabled once they show. The dialog grows to at
    // least 460 pixels high so the text area has room, and its width stays as it is.
    connect(showDetails, &QPushButton::clicked, this, [this, details, showDetails] {
        details->setVisible(true);
        showDetails->setEnabled(false);
        resize(width(), std::max(height(), 460));
    });
    dontAsk_->setObjectName(QStringLiteral("DontAskAgain"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* proceed = buttons->addButton(fromUtf8(app::texts::proceed), QDialogButtonBox::AcceptRole);
    proceed->setObjectName(QStringLiteral("Proceed"));
    QPushButton* cancel = buttons->addButton(fromUtf8(app::texts::cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter answers "Continuar".
    proceed->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(counts);
    layout->addWidget(after);
    layout->addWidget(showDetails, 0, Qt::AlignLeft);
    // A stretch factor of 1 makes the details take any extra height when the person enlarges the
    // dialog.
    layout->addWidget(details, 1);
    layout->addWidget(dontAsk_);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

// This is read after exec(), whichever button closed the dialog. Cancelling with the box checked
// still reports false.
bool ChangesDialog::askAgain() const { return !dontAsk_->isChecked(); }

}  // namespace shell
