// Qt's dialogs as the window's way of asking the person.
#include "shell/qt_person.h"

#include "shell/qt_paths.h"

#include "shell/document_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace shell {

Q_LOGGING_CATEGORY(messagesCategory, "tessaro.messages", QtWarningMsg)

QtPerson::QtPerson(QWidget* owner, QString title) : owner_(owner), title_(std::move(title)) {}

QtPerson::~QtPerson() { setBusy(false); }

QWidget* QtPerson::dialogParent() const
{
    // A window living inside a foreign host is no top-level window, and Qt refuses it as the transient
    // parent of a dialog; the dialogs are then application-modal windows of their own.
    if (!owner_ || (owner_->windowHandle() && owner_->windowHandle()->parent()))
        return nullptr;
    return owner_;
}

QFont QtPerson::windowFont() const { return owner_ ? owner_->font() : QApplication::font(); }

std::optional<std::filesystem::path> QtPerson::chooseExchangeDocument(const std::filesystem::path& previous,
                                                                      DocumentUse use)
{
    SpanishFileTypes types;  // outlives the dialog, whose file model asks it from a thread of its own
    QFileDialog dialog(dialogParent(), QStringLiteral("Archivo XML"));
    dialog.setObjectName(QStringLiteral("OpenDialogXML"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(windowFont());
    // Qt's own dialog everywhere, so that it behaves alike on every desktop and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&types);
    if (use == DocumentUse::Inbound)
        hideResultDocuments(dialog);
    // Any typed name is accepted: the run itself says "No existe archivo".
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("*.xml"));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // Qt's translation says "fichero"; the program says "archivo" throughout.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Archivos de tipo:"));
    if (!previous.empty()) {
        const QFileInfo earlier(toQString(previous));
        dialog.setDirectory(earlier.absolutePath());
        dialog.selectFile(earlier.fileName());
    }
    // Again once shown: the dialog restores the column widths it saved last time.
    fitDetailColumns(dialog);
    QTimer::singleShot(0, &dialog, [&dialog] { fitDetailColumns(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(dialog.selectedFiles().constFirst());
}

void QtPerson::showMessage(const QString& text, const QString& details, bool error)
{
    qCInfo(messagesCategory).noquote() << text;
    QMessageBox box(dialogParent());
    box.setObjectName(error ? QStringLiteral("ErrorMessage") : QStringLiteral("Message"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title_);
    box.setFont(windowFont());
    box.setIcon(error ? QMessageBox::Critical : QMessageBox::NoIcon);
    box.setText(text);
    QPushButton* accept = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(accept);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

void QtPerson::tell(const std::string& text, const std::string& details)
{
    showMessage(QString::fromStdString(text), QString::fromStdString(details), false);
}

void QtPerson::showError(const std::string& text)
{
    showMessage(QString::fromStdString(text), {}, true);
}

void QtPerson::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace shell
