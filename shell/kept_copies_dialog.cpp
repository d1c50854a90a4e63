// One line per copy, its tables under it; an incomplete copy is listed but cannot be restored, since
// the restore would refuse it.
#include "shell/kept_copies_dialog.h"

#include "app/window_texts.h"
#include "shell/text_for_display.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

// The entries are kept because each tree item stores only an index into copies_.
KeptCopiesDialog::KeptCopiesDialog(std::vector<app::KeptCopyEntry> copies, QWidget* parent)
    : QDialog(parent), copies_(std::move(copies)), list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("KeptCopies"));
    setWindowTitle(fromUtf8(app::texts::keptCopies));
    setSizeGripEnabled(true);
    auto* intro = new QLabel(fromUtf8(copies_.empty() ? app::texts::keptCopiesNone : app::texts::keptCopiesIntro), this);
    intro->setWordWrap(true);

    list_->setObjectName(QStringLiteral("KeptCopyList"));
    list_->setHeaderLabels({fromUtf8(app::texts::keptCopyColumnWhen), fromUtf8(app::texts::keptCopyColumnContents)});
    list_->setRootIsDecorated(true);
    // Each top-level item stores its index in copies_ under Qt::UserRole in column 0. Each table
    // line becomes a child item with an empty first column.
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const app::KeptCopyEntry& copy = copies_[i];
        auto* item = new QTreeWidgetItem(list_, {fromUtf8(copy.when), fromUtf8(copy.contents)});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        // The dark red marks an incomplete copy. update() below also keeps "Restaurar" disabled
        // for it.
        if (copy.incomplete)
            item->setForeground(1, QColor(0xA0, 0x00, 0x00));
        for (const std::string& line : copy.tableLines)
            new QTreeWidgetItem(item, {QString(), fromUtf8(line)});
    }
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(fromUtf8(app::texts::restore), QDialogButtonBox::AcceptRole);
    restore_->setObjectName(QStringLiteral("Restore"));
    QPushButton* help = buttons->addButton(fromUtf8(app::texts::help), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Help"));
    QPushButton* close = buttons->addButton(fromUtf8(app::texts::close), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &KeptCopiesDialog::helpRequested);
    // "Restaurar" is enabled only when a complete copy is selected. It is checked on every change
    // of the current item, and once after the first selection, so an empty list starts with the
    // button disabled.
    const auto update = [this] {
        const int copy = selectedCopy();
        restore_->setEnabled(copy >= 0 && !copies_[static_cast<std::size_t>(copy)].incomplete);
    };
    connect(list_, &QTreeWidget::currentItemChanged, this, update);
    // The first entry, the newest copy, is selected from the start.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    update();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(560, 380);
}

// The search climbs from a table line to its copy, so choosing a table line chooses its copy. The
// result is -1 when nothing is current.
int KeptCopiesDialog::selectedCopy() const
{
    QTreeWidgetItem* item = list_->currentItem();
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

std::string KeptCopiesDialog::chosenFolder() const
{
    const int copy = selectedCopy();
    // The result is an empty string when no copy is selected.
    return copy < 0 ? std::string() : copies_[static_cast<std::size_t>(copy)].folder;
}

void KeptCopiesDialog::keyPressEvent(QKeyEvent* event)
{
    // F1 does the same as the "Ayuda" button. Every other key goes to QDialog, so Esc still closes
    // and Enter still restores.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace shell
