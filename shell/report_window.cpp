// The report window's text is HTML only for the marks; what is saved and copied is the plain report.
#include "shell/report_window.h"

#include "app/window_texts.h"
#include "shell/qt_paths.h"
#include "shell/text_for_display.h"
#include "shell/window_settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {
namespace {

// Builds the view's HTML from the report. With no sections, the whole text goes into one
// preformatted block. Otherwise each section gets its heading and then its lines, either as one
// preformatted block or as a bullet list.
QString html(const app::RunReportView& report)
{
    // Preformatted, so the report's indentation reads as in the file, but wrapped to the window.
    const auto pre = [](const QString& text) {
        return QStringLiteral("<pre style=\"white-space: pre-wrap\">%1</pre>").arg(text.toHtmlEscaped());
    };
    // A report without sections is shown exactly as its plain text reads.
    if (report.sections.empty())
        return pre(fromUtf8(report.text));
    QString text;
    bool first = true;
    for (const app::ReportSection& section : report.sections) {
        const QString heading = fromUtf8(section.heading).toHtmlEscaped();
        // `first` turns false after the first section, lost or not. So only a lost section at the
        // head of the list gets the larger heading with the warning sign. With [kept, lost], the
        // lost one gets a red h4 and no sign.
        if (section.lost && first)
            text += QStringLiteral("<h3 style=\"color:#a00000\">⚠ %1</h3>").arg(heading);
        else if (section.lost)
            text += QStringLiteral("<h4 style=\"color:#a00000\">%1</h4>").arg(heading);
        else if (!heading.isEmpty())
            text += QStringLiteral("<h4>%1</h4>").arg(heading);
        // Each section's lines are escaped where they are placed: `pre` escapes its argument, and
        // each list item escapes its own line.
        first = false;
        QStringList lines;
        for (const std::string& line : section.lines)
            lines << fromUtf8(line);
        if (section.preformatted) {
            text += pre(lines.join(QLatin1Char('\n')));
        } else if (!lines.isEmpty()) {
            text += QStringLiteral("<ul>");
            for (const QString& line : lines)
                text += QStringLiteral("<li>%1</li>").arg(line.toHtmlEscaped());
            text += QStringLiteral("</ul>");
        }
    }
    return text;
}

// The object name lets tests find the button.
QPushButton* addButton(QDialogButtonBox* box, std::string_view caption, const char* name, QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = box->addButton(fromUtf8(caption), role);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

ReportWindow::ReportWindow(app::RunReportView report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), view_(new QTextBrowser(this)), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(fromUtf8(app::texts::reportTitle));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    view_->setObjectName(QStringLiteral("ReportText"));
    // The member is used, not `report`, which has already been moved into it.
    view_->setHtml(html(report_));

    auto* buttons = new QDialogButtonBox(this);
    connect(addButton(buttons, app::texts::saveReport, "SaveReport", QDialogButtonBox::ActionRole), &QPushButton::clicked,
            this, &ReportWindow::saveReport);
    connect(addButton(buttons, app::texts::copyReport, "CopyReport", QDialogButtonBox::ActionRole), &QPushButton::clicked,
            this, &ReportWindow::copyReport);
    // "Abrir carpeta" appears only when the report names a folder.
    if (!report_.folder.empty()) {
        const QUrl folder = QUrl::fromLocalFile(toQString(report_.folder));
        connect(addButton(buttons, app::texts::openFolder, "OpenFolder", QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, [folder] { QDesktopServices::openUrl(folder); });
    }
    // Close has the reject role, so it, Escape and the close box all end in `reject()`, which goes
    // through `done()`. Action-role buttons leave the window open.
    QPushButton* close = addButton(buttons, app::texts::close, "CloseReport", QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    status_->setObjectName(QStringLiteral("ReportStatus"));
    status_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    setMinimumSize(420, 260);
    // The size stored by the last `done()`; the minimum above still bounds it.
    resize(WindowSettings().reportSize());
}

// Each way of closing passes through here, so the size is stored once per close.
void ReportWindow::done(int result)
{
    WindowSettings().setReportSize(size());
    QDialog::done(result);
}

void ReportWindow::saveReport()
{
    QFileDialog dialog(this, fromUtf8(app::texts::saveReportTitle));
    dialog.setObjectName(QStringLiteral("SaveReportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(fromUtf8(app::texts::reportFileType));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setLabelText(QFileDialog::FileName, fromUtf8(app::texts::fileNameLabel));
    dialog.setLabelText(QFileDialog::FileType, fromUtf8(app::texts::fileTypeLabel));
    // The folder of the last chosen exchange document is tried first, then the home folder.
    const QString folder = WindowSettings().lastDocumentFolder();
    dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    dialog.selectFile(fromUtf8(report_.suggestedFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().constFirst();
    QSaveFile file(target);
    // The plain report's bytes are written unchanged; no HTML goes into the file.
    const QByteArray bytes = QByteArray::fromStdString(report_.text);
    // The checks short-circuit, so `commit()` runs only after a full write. Otherwise the
    // QSaveFile is destroyed uncommitted, which discards its temporary and leaves any existing
    // file at the target as it was.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    const std::string_view said = written ? app::texts::reportSavedAs : app::texts::reportNotSaved;
    // The chosen path ends the status line in native separators and is made wrappable between
    // folder names.
    status_->setText(wrappableAtSeparators(fromUtf8(said) + QDir::toNativeSeparators(target)));
}

void ReportWindow::copyReport()
{
    // `fromStdString` reads the report as UTF-8, like the saved file.
    QApplication::clipboard()->setText(QString::fromStdString(report_.text));
    status_->setText(fromUtf8(app::texts::reportCopied));
}

}  // namespace shell
