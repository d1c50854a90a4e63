// The main window's handlers: what both conversions share around the runs, embedded mode and the
// result flag, help, and the one place where an interrupted operation is reported.
#include "shell/main_form.h"

#include "app/before_run_checks.h"
#include "app/changes_preview.h"
#include "app/conversions.h"
#include "app/error_advice.h"
#include "app/kept_copies.h"
#include "app/kept_copy_list.h"
#include "app/person_paths.h"
#include "app/result_flag.h"
#include "app/run_end.h"
#include "app/window_texts.h"
#include "shell/embedding.h"
#include "shell/help_topics.h"
#include "shell/help_window.h"
#include "shell/qt_paths.h"
#include "shell/qt_person.h"
#include "shell/window_settings.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace shell {
namespace {

// Hands the inbound run's question to the window's chooser, with the normal cursor while the person
// chooses, and keeps the answer as PlantillaElegida.
class WindowTemplateChooser : public inbound::TemplateChooser {
public:
    WindowTemplateChooser(inbound::TemplateChooser* chooser, Person& person, std::string& chosen)
        : chooser_(chooser), person_(person), chosen_(chosen)
    {
    }

    std::string chooseTemplate(const inbound::TimeTemplates& offered) override
    {
        if (!chooser_)
            throw text::ConversionError("La elección de la plantilla horaria no está disponible");
        person_.setBusy(false);
        chosen_ = chooser_->chooseTemplate(offered);
        person_.setBusy(true);
        asked_ = true;
        return chosen_;
    }

    // The person has chosen in this run (for the preview of the changes, say).
    bool asked() const { return asked_; }

private:
    inbound::TemplateChooser* chooser_;
    Person& person_;
    std::string& chosen_;
    bool asked_ = false;
};

// The template the person chose for the preview, given again to the run itself without asking twice.
class ChosenTemplate : public inbound::TemplateChooser {
public:
    explicit ChosenTemplate(std::string code) : code_(std::move(code)) {}
    std::string chooseTemplate(const inbound::TimeTemplates&) override { return code_; }

private:
    std::string code_;
};

}  // namespace

TMForm::TMForm(const profiles::Profile& profile, app::Places places, Conversions conversions, Person* person,
               QWidget* parent)
    : QWidget(parent), profile_(profile), places_(std::move(places)), conversions_(std::move(conversions))
{
    if (!person)
        ownPerson_ = std::make_unique<QtPerson>(this, QString::fromUtf8(profile_.applicationTitle.data(),
                                                                        static_cast<qsizetype>(profile_.applicationTitle.size())));
    person_ = person ? person : ownPerson_.get();
    if (auto* qtPerson = dynamic_cast<QtPerson*>(person_)) {
        qtPerson->setHelpHandler([this](const QString& page) {
            HelpWindow* help = helpWindow();
            help->stayUsableWith(QApplication::activeModalWidget());
            help->showPage(page);
        });
    }
    buildWidgets();
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { showHelpTopic(windowHelpContext); });
}

TMForm::~TMForm()
{
    if (host_) {
        // Our native window is the host's child in Qt's eyes too; free it before the host goes.
        if (QWindow* own = windowHandle())
            own->setParent(nullptr);
        delete host_;
    }
}

void TMForm::FormCreate(const app::CommandLine& commandLine)
{
    // The code lists of the subjects step belong to each inbound run, so every run starts with empty ones.
    commandLine_ = commandLine;
    resultFlag_ = 0;
    // Tables left half replaced by a converter that was stopped dead are put back before anything else.
    const app::ConversionResult recovered = app::recoverAtStartUp(places_);
    if (recovered.outcome != app::Outcome::Finished)
        showFailure(recovered.message, false);
    else if (!recovered.message.empty())
        person_->tell(recovered.message + ".");
    if (!commandLine.twoArguments)
        return;
    if (!commandLine.hostWindow) {
        person_->showError(commandLine.handleError + ".");
        return;
    }
    // A handle naming no window still asks for embedded mode (automatic close, result flag), but the
    // window then shows as an ordinary one instead of as an invisible child of nothing.
    host_ = embedInHost(this, *commandLine.hostWindow);
    embedded_ = true;
    // Inside Horvane the run's outcome is Horvane's to act on: no undo, and always C:\HTEMP.
    BCopias->hide();
    BCarpeta->hide();
    showWorkingFolder();
    if (host_) {
        // Qt does not notice when the host goes away with our window in it; without this the program
        // would stay behind with nothing on screen.
        hostWatch_ = new QTimer(this);
        connect(hostWatch_, &QTimer::timeout, this, &TMForm::closeIfHostGone);
        hostWatch_->start(1000);
    }
}

void TMForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    if (!host_) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Queued, so that the window is drawn before the automatic start opens its dialog.
    QMetaObject::invokeMethod(this, &TMForm::FormShow, Qt::QueuedConnection);
}

void TMForm::FormShow()
{
    // The test is on the argument count alone: a refused handle still starts the named conversion.
    if (!commandLine_.twoArguments)
        return;
    if (commandLine_.command == app::Command::Importar)
        BImportarClick();
    if (commandLine_.command == app::Command::Exportar)
        BExportarClick();
}

void TMForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closedBefore_)
        return;
    closedBefore_ = true;
    FormClose();
    if (helpWindow_)
        helpWindow_->close();
    if (hostWatch_)
        hostWatch_->stop();
    emit closed();
}

void TMForm::FormClose()
{
    if (!embedded_)
        return;
    try {
        app::recordResultFlag(places_.horvaneIni, resultFlag_, commandLine_.command);
    } catch (const text::ConversionError& error) {
        // The close goes on: Horvane finds the flag it had, and the person knows why.
        person_->showError(std::string(error.what()) + ".");
    }
}

void TMForm::closeIfHostGone()
{
    if (!commandLine_.hostWindow || hostWindowExists(*commandLine_.hostWindow))
        return;
    hostGone_ = true;
    if (!running_) {
        close();
        return;
    }
    // A handler waits in a dialog (the file dialog, the template chooser, a message) that nobody is left
    // to answer. Closing it gives what closing it always gives (no document chosen, the template on
    // display, the message read), the handler ends as it then would, and the window closes once it
    // returns. A conversion itself is never interrupted: it holds the event loop.
    if (QWidget* dialog = QApplication::activeModalWidget())
        dialog->close();
}

template <class Body>
void TMForm::guarded(Body&& body)
{
    // The one catch site of a handler: the run ends where it stood, the cursor is back to the default
    // (the busy scope inside body is gone), the flag is unchanged and the window stays open.
    running_ = true;
    try {
        body();
    } catch (const text::ConversionError& error) {
        person_->setBusy(false);
        showFailure(error.what(), false);
    } catch (const std::exception& error) {
        person_->setBusy(false);
        showFailure(app::failureMessage(error), false);
    }
    running_ = false;
    if (hostGone_)
        close();
}

std::filesystem::path TMForm::askForDocument(DocumentUse use)
{
    // Cancelling keeps the document chosen before, so a second run can reuse it.
    if (auto chosen = person_->chooseExchangeDocument(ArchivoXML, use))
        ArchivoXML = *chosen;
    return ArchivoXML;
}

void TMForm::documentMissing(const std::string& message)
{
    person_->tell(message);
    if (embedded_) {
        resultFlag_ = -1;
        close();
    }
}

void TMForm::showFailure(const std::string& message, bool tablesUnchanged)
{
    const app::ExplainedError explained = app::explainError(message, tablesUnchanged, places_);
    person_->showError(explained.text, explained.helpPage);
}

void TMForm::closeAfterFinished()
{
    if (embedded_)
        close();
}

void TMForm::showOutcome(const app::ConversionResult& result, const std::function<void()>& finished)
{
    switch (result.outcome) {
    case app::Outcome::NoDocument:
        documentMissing(result.message);
        break;
    case app::Outcome::Refused:
        person_->tell(result.message);
        break;
    case app::Outcome::Failed:
        // The run ended where it stood, before its tables replaced any: the flag is unchanged and the
        // window stays open.
        showFailure(result.message, true);
        break;
    case app::Outcome::Finished:
        resultFlag_ = 1;
        finished();
        break;
    }
}

void TMForm::inboundFinished(const app::ConversionResult& result, const inbound::InboundReport& report)
{
    RunEnd end;
    end.lossLine = app::lossLine(report, app::toHorvane);
    end.report = {app::reportFileText(result), app::reportSections(report, result, end.lossLine),
                  places_.workingDirectory, app::reportFileName(ArchivoXML)};
    // Embedded, Horvane has been told the run completed: undo is the stand-alone window's.
    const std::string kept = report.backupFolder.empty() ? std::string()
                                                          : text::utf8Path(text::pathFromUtf8(report.backupFolder).filename());
    end.offerUndo = !embedded_ && !kept.empty();
    const RunEndAnswer answer = person_->tellFinished(end);
    if (answer == RunEndAnswer::Undo && end.offerUndo)
        restoreCopy(kept, app::undoQuestion(app::keptCopyTime(kept)), std::string(app::texts::undoTitle));
    closeAfterFinished();
}

void TMForm::outboundFinished(const app::ConversionResult& result, const outbound::OutboundReport& report)
{
    RunEnd end;
    end.lossLine = app::lossLine(report, app::toResultDocument);
    if (!report.resultFile.empty())
        end.placeLine = app::resultDocumentLine(report.resultFile, places_);
    end.report = {app::reportFileText(result), app::reportSections(report, result, end.lossLine),
                  report.resultFile.empty() ? places_.workingDirectory : report.resultFile.parent_path(),
                  app::reportFileName(ArchivoXML)};
    person_->tellFinished(end);
    closeAfterFinished();
}

bool TMForm::goAheadAfterPreview(app::ConversionRequest& request, inbound::TemplateChooser& chooser)
{
    if (!WindowSettings().askBeforeReplacing() || app::firstImport(places_))
        return true;
    request.chooser = &chooser;
    const app::ChangesPreview preview = [&] {
        BusyScope busy(*person_);
        return app::previewChanges(profile_, places_, request);
    }();
    if (preview.stopped) {
        // The run itself would stop the same way: shown as it would show it.
        showOutcome(*preview.stopped, [] {});
        return false;
    }
    if (!preview.asks)
        return true;
    const ChangesAnswer answer = person_->askBeforeReplacing(preview);
    if (!answer.askAgain)
        WindowSettings().setAskBeforeReplacing(false);
    if (answer.proceed)
        return true;
    // Nothing was replaced; embedded, Horvane learns that the run did not complete.
    if (embedded_) {
        resultFlag_ = 0;
        close();
    }
    return false;
}

void TMForm::BExportarClick()
{
    guarded([this] {
        app::ConversionRequest request;
        request.document = askForDocument(DocumentUse::Inbound);
        std::error_code ec;
        if (std::filesystem::is_regular_file(request.document, ec)) {
            // A held table or a folder that cannot be written refuses the run: said before the
            // template dialog asks anything.
            if (const std::string problem = app::workingTablesProblem(places_); !problem.empty()) {
                showFailure(problem, true);
                return;
            }
        }
        const auto chooser = conversions_.templateChooser ? conversions_.templateChooser(this) : nullptr;
        WindowTemplateChooser windowChooser(chooser.get(), *person_, PlantillaElegida);
        if (!goAheadAfterPreview(request, windowChooser))
            return;
        // Chosen for the preview already: the run takes that template without a second dialog.
        ChosenTemplate chosenBefore(PlantillaElegida);
        request.chooser = windowChooser.asked() ? static_cast<inbound::TemplateChooser*>(&chosenBefore) : &windowChooser;
        inbound::InboundReport report;
        const auto run = [&](const inbound::InboundRequest& inboundRequest) {
            inbound::InboundResult result = conversions_.inbound(inboundRequest);
            report = result.report;
            return result;
        };
        const app::ConversionResult result = [&] {
            BusyScope busy(*person_);
            return app::convertInbound(profile_, places_, request, run);
        }();
        showOutcome(result, [&] { inboundFinished(result, report); });
    });
}

void TMForm::BImportarClick()
{
    guarded([this] {
        app::ConversionRequest request;
        request.document = askForDocument(DocumentUse::Outbound);
        outbound::OutboundReport report;
        const auto run = [&](const outbound::OutboundRequest& outboundRequest) {
            outbound::OutboundResult result = conversions_.outbound(outboundRequest);
            report = result.report;
            return result;
        };
        const app::ConversionResult result = [&] {
            BusyScope busy(*person_);
            return app::convertOutbound(profile_, places_, request, run);
        }();
        showOutcome(result, [&] { outboundFinished(result, report); });
    });
}

void TMForm::restoreCopy(const std::string& folder, const std::string& question, const std::string& title)
{
    if (!person_->confirm(title, question, std::string(title == app::texts::undoTitle ? app::texts::undo : app::texts::restore)))
        return;
    const app::ConversionResult result = [&] {
        BusyScope busy(*person_);
        return app::restoreKeptCopy(profile_, places_, folder);
    }();
    if (result.outcome != app::Outcome::Finished) {
        showFailure(result.message, true);
        return;
    }
    person_->showReport({result.report, {}, places_.workingDirectory, app::reportFileName("restaurar")});
}

void TMForm::BCopiasClick()
{
    guarded([this] {
        const std::vector<app::KeptCopyEntry> copies = app::keptCopyEntries(places_);
        const std::optional<std::string> chosen = person_->chooseKeptCopy(copies);
        if (!chosen)
            return;
        restoreCopy(*chosen, app::restoreQuestion(app::keptCopyTime(*chosen)), std::string(app::texts::restoreTitle));
    });
}

void TMForm::BCarpetaClick()
{
    const std::filesystem::path driveC = app::wineDriveC(places_);
    const auto chosen = person_->chooseWinePrefix(driveC.empty() ? places_.workingDirectory : driveC.parent_path());
    if (!chosen)
        return;
    const auto working = app::workingFolderOfPrefix(*chosen);
    if (!working) {
        person_->showError(app::notAWinePrefix(*chosen), "linux.html");
        return;
    }
    places_.workingDirectory = *working;
    WindowSettings().setWinePrefix(toQString(working->parent_path().parent_path()));
    showWorkingFolder();
}

HelpWindow* TMForm::helpWindow()
{
    if (!helpWindow_)
        helpWindow_ = std::make_unique<HelpWindow>(profile_);
    return helpWindow_.get();
}

void TMForm::Button1Click()
{
    placeHelp();
    helpWindow()->showContents();
}

void TMForm::placeHelp()
{
    // Beside the window, not over it at the screen's corner; the person moves it after that.
    HelpWindow* help = helpWindow();
    if (help->isVisible() || !isWindow())
        return;
    if (const QScreen* screen = this->screen())
        help->setGeometry(HelpWindow::placeBeside(frameGeometry(), screen->availableGeometry(), help->size()));
}

void TMForm::showHelpTopic(int context)
{
    // F1 in the time-template dialog arrives while that dialog blocks every other window.
    placeHelp();
    HelpWindow* help = helpWindow();
    help->stayUsableWith(QApplication::activeModalWidget());
    help->showTopic(context);
}

}  // namespace shell
