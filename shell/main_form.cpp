// The main window's handlers: what both conversions share around the runs, embedded mode and the
// result flag, help, and the one place where an interrupted operation is reported.
#include "shell/main_form.h"

#include "app/result_flag.h"
#include "app/conversions.h"
#include "text/conversion_error.h"
#include "shell/embedding.h"
#include "shell/help_topics.h"
#include "shell/help_window.h"
#include "shell/qt_person.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace shell {
namespace {

// The details under "Proceso finalizado" show this many records of each cause and the count of the rest;
// the command-line converter's --informe has them all.
constexpr std::size_t shownPerCause = 20;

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
        return chosen_;
    }

private:
    inbound::TemplateChooser* chooser_;
    Person& person_;
    std::string& chosen_;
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
    guarded([this] {
        const std::string note = app::recoverAtStartUp(places_);
        if (!note.empty())
            person_->tell(note + ".");
    });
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
        person_->showError(std::string(error.what()) + ".");
    } catch (const std::exception& error) {
        person_->setBusy(false);
        person_->showError("Error inesperado: " + std::string(error.what()) + ".");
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

void TMForm::finished(const std::string& report)
{
    resultFlag_ = 1;
    person_->tell("Proceso finalizado", report);
    if (embedded_)
        close();
}

void TMForm::showOutcome(const app::ConversionResult& result)
{
    switch (result.outcome) {
    case app::Outcome::NoDocument:
        documentMissing(result.message);
        break;
    case app::Outcome::Refused:
        person_->tell(result.message);
        break;
    case app::Outcome::Failed:
        // The run ended where it stood: the flag is unchanged and the window stays open.
        person_->showError(result.message + ".");
        break;
    case app::Outcome::Finished:
        finished(result.report);
        break;
    }
}

void TMForm::BExportarClick()
{
    guarded([this] {
        app::ConversionRequest request;
        request.document = askForDocument(DocumentUse::Inbound);
        request.perCause = shownPerCause;
        const auto chooser = conversions_.templateChooser ? conversions_.templateChooser(this) : nullptr;
        WindowTemplateChooser windowChooser(chooser.get(), *person_, PlantillaElegida);
        request.chooser = &windowChooser;
        const app::ConversionResult result = [&] {
            BusyScope busy(*person_);
            return app::convertInbound(profile_, places_, request, conversions_.inbound);
        }();
        showOutcome(result);
    });
}

void TMForm::BImportarClick()
{
    guarded([this] {
        app::ConversionRequest request;
        request.document = askForDocument(DocumentUse::Outbound);
        request.perCause = shownPerCause;
        const app::ConversionResult result = [&] {
            BusyScope busy(*person_);
            return app::convertOutbound(profile_, places_, request, conversions_.outbound);
        }();
        showOutcome(result);
    });
}

HelpWindow* TMForm::helpWindow()
{
    if (!helpWindow_)
        helpWindow_ = std::make_unique<HelpWindow>(profile_);
    return helpWindow_.get();
}

void TMForm::Button1Click() { helpWindow()->showContents(); }

void TMForm::showHelpTopic(int context)
{
    // F1 in the time-template dialog arrives while that dialog blocks every other window.
    HelpWindow* help = helpWindow();
    help->stayUsableWith(QApplication::activeModalWidget());
    help->showTopic(context);
}

}  // namespace shell
