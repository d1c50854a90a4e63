// Qt's dialogs as the window's way of asking the person.
#include "shell/qt_person.h"

#include "app/window_texts.h"
#include "shell/changes_dialog.h"
#include "shell/document_dialog.h"
#include "shell/kept_copies_dialog.h"
#include "shell/qt_paths.h"
#include "shell/report_window.h"
#include "shell/run_end_dialog.h"
#include "shell/text_for_display.h"
#include "shell/window_settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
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
    dialog.setLabelText(QFileDialog::FileName, fromUtf8(app::texts::fileNameLabel));
    dialog.setLabelText(QFileDialog::FileType, fromUtf8(app::texts::fileTypeLabel));
    WindowSettings settings;
    if (!previous.empty()) {
        const QFileInfo earlier(toQString(previous));
        dialog.setDirectory(earlier.absolutePath());
        dialog.selectFile(earlier.fileName());
    } else if (const QString last = settings.lastDocumentFolder(); !last.isEmpty() && QFileInfo(last).isDir()) {
        // Where the person's documents were last time, across starts.
        dialog.setDirectory(last);
    } else {
#ifdef _WIN32
        // Started by Horvane or from the menu, the current folder is the program's own, among its help
        // folders: the documents are where the person keeps them.
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
    }
    // The usual places beside the folders of the file system.
    QList<QUrl> places = dialog.sidebarUrls();
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        const QUrl url = QUrl::fromLocalFile(folder);
        if (QFileInfo(folder).isDir() && !places.contains(url))
            places << url;
    }
    dialog.setSidebarUrls(places);
    // Again once shown: the dialog restores the column widths it saved last time.
    fitDetailColumns(dialog);
    QTimer::singleShot(0, &dialog, [&dialog] { fitDetailColumns(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    settings.setLastDocumentFolder(QFileInfo(chosen).absolutePath());
    return toPath(chosen);
}

void QtPerson::prepare(QWidget& dialog) const
{
    dialog.setParent(dialogParent(), dialog.windowFlags());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(windowFont());
}

void QtPerson::showMessage(const QString& text, const QString& details, bool error, const QString& helpPage)
{
    qCInfo(messagesCategory).noquote() << text;
    QMessageBox box(dialogParent());
    box.setObjectName(error ? QStringLiteral("ErrorMessage") : QStringLiteral("Message"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title_);
    box.setFont(windowFont());
    box.setIcon(error ? QMessageBox::Critical : QMessageBox::NoIcon);
    box.setText(wrappableAtSeparators(text));
    QPushButton* accept = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(accept);
    QPushButton* help = nullptr;
    if (!helpPage.isEmpty() && help_) {
        // "Ayuda" ends the message and opens its page; F1 opens the page with the message still there.
        help = box.addButton(fromUtf8(app::texts::help), QMessageBox::HelpRole);
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
        QObject::connect(f1, &QShortcut::activated, &box, [this, helpPage] { help_(helpPage); });
    }
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
    if (help && box.clickedButton() == help)
        help_(helpPage);
}

void QtPerson::tell(const std::string& text, const std::string& details)
{
    showMessage(QString::fromStdString(text), QString::fromStdString(details), false);
}

void QtPerson::showError(const std::string& text, const std::string& helpPage)
{
    showMessage(QString::fromStdString(text), {}, true, QString::fromStdString(helpPage));
}

RunEndAnswer QtPerson::tellFinished(const RunEnd& end)
{
    qCInfo(messagesCategory).noquote() << fromUtf8(app::texts::finished);
    if (!end.lossLine.empty())
        qCInfo(messagesCategory).noquote() << fromUtf8(end.lossLine);
    RunEndDialog dialog(end, title_);
    prepare(dialog);
    return dialog.exec() == RunEndDialog::undoAnswer ? RunEndAnswer::Undo : RunEndAnswer::Accept;
}

void QtPerson::showReport(const app::RunReportView& report)
{
    ReportWindow window(report);
    prepare(window);
    window.exec();
}

bool QtPerson::confirm(const std::string& title, const std::string& question, const std::string& yes)
{
    qCInfo(messagesCategory).noquote() << fromUtf8(question);
    QMessageBox box(dialogParent());
    box.setObjectName(QStringLiteral("Question"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(fromUtf8(title));
    box.setFont(windowFont());
    box.setIcon(QMessageBox::Question);
    box.setText(wrappableAtSeparators(fromUtf8(question)));
    QPushButton* accept = box.addButton(fromUtf8(yes), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(fromUtf8(app::texts::cancel), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == accept;
}

ChangesAnswer QtPerson::askBeforeReplacing(const app::ChangesPreview& changes)
{
    qCInfo(messagesCategory).noquote() << fromUtf8(app::texts::changesQuestion);
    ChangesDialog dialog(changes);
    prepare(dialog);
    const bool proceed = dialog.exec() == QDialog::Accepted;
    return {proceed, dialog.askAgain()};
}

std::optional<std::string> QtPerson::chooseKeptCopy(const std::vector<app::KeptCopyEntry>& copies)
{
    KeptCopiesDialog dialog(copies);
    prepare(dialog);
    QObject::connect(&dialog, &KeptCopiesDialog::helpRequested, &dialog, [this] {
        if (help_)
            help_(QStringLiteral("deshacer.html"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFolder().empty())
        return std::nullopt;
    return dialog.chosenFolder();
}

std::optional<std::filesystem::path> QtPerson::chooseWinePrefix(const std::filesystem::path& current)
{
    QFileDialog dialog(dialogParent(), fromUtf8(app::texts::chooseWorkingFolderTitle));
    dialog.setObjectName(QStringLiteral("WinePrefixDialog"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(windowFont());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dialog.setLabelText(QFileDialog::FileName, fromUtf8(app::texts::folderNameLabel));
    dialog.setDirectory(toQString(current));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(dialog.selectedFiles().constFirst());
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
