// The main window MForm (class TMForm): the two conversions side by side, the command line, embedded
// mode inside a host window, the result flag written to Horvane.ini, and help.
#pragma once

#include "app/command_line.h"
#include "app/conversions.h"
#include "app/places.h"
#include "inbound/inbound_conversion.h"
#include "outbound/outbound_run.h"
#include "profiles/profile.h"
#include "shell/person.h"
#include "shell/template_choice.h"

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QWindow;

namespace shell {

class GradientPanel;
class HelpWindow;

// The conversions behind the two buttons; tests put their own in place.
struct Conversions {
    std::function<inbound::InboundResult(const inbound::InboundRequest&)> inbound = &inbound::runInbound;
    std::function<outbound::OutboundResult(const outbound::OutboundRequest&)> outbound = &outbound::runOutbound;
    TemplateChooserFactory templateChooser = &makeTemplateChooser;
};

class TMForm : public QWidget {
    Q_OBJECT
public:
    // person: who the runs ask; null for Qt's dialogs owned by the window.
    TMForm(const profiles::Profile& profile, app::Places places, Conversions conversions = {},
           Person* person = nullptr, QWidget* parent = nullptr);
    ~TMForm() override;

    // Window creation with the program's command line: result flag 0 and, with two arguments and an
    // accepted handle, embedded mode (inside the host when it exists). Shows a refused handle's error.
    void FormCreate(const app::CommandLine& commandLine);

    const std::filesystem::path& archivoXML() const { return ArchivoXML; }
    const std::string& plantillaElegida() const { return PlantillaElegida; }  // as chosen, UTF-8
    std::int32_t resultFlag() const { return resultFlag_; }
    bool embeddedMode() const { return embedded_; }
    bool insideHost() const { return host_ != nullptr; }
    const app::Places& places() const { return places_; }
    // Created on first use.
    HelpWindow* helpWindow();

public slots:
    void BExportarClick();
    void BImportarClick();
    void Button1Click();
    // "Copias anteriores": a kept copy chosen, confirmed and restored, then its report.
    void BCopiasClick();
    // "Cambiar…" (Linux, stand-alone): the Wine prefix whose C:\HTEMP holds the working tables.
    void BCarpetaClick();
    // Help for a context number, as F1 asks for context 3.
    void showHelpTopic(int context);

signals:
    // The window has closed and FormClose has run: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FormShow();

private:
    void buildWidgets();
    void FormClose();
    template <class Body>
    void guarded(Body&& body);
    std::filesystem::path askForDocument(DocumentUse use);
    void documentMissing(const std::string& message);
    // The run's outcome as dialogs and the result flag; `finished` tells what a completed run did.
    void showOutcome(const app::ConversionResult& result, const std::function<void()>& finished);
    // "Proceso finalizado" after an inbound run, with its losses and "Deshacer"; after an outbound run,
    // with the result document's place.
    void inboundFinished(const app::ConversionResult& result, const inbound::InboundReport& report);
    void outboundFinished(const app::ConversionResult& result, const outbound::OutboundReport& report);
    void closeAfterFinished();
    // An error with what to do next; `tablesUnchanged` when the run stopped before touching a table.
    void showFailure(const std::string& message, bool tablesUnchanged);
    // Asks, then puts back the kept copy `folder` and shows the report.
    void restoreCopy(const std::string& folder, const std::string& question, const std::string& title);
    // What the document changes, asked before a run that would change or remove rows: false when the
    // person cancelled (the run ends there, nothing changed).
    bool goAheadAfterPreview(app::ConversionRequest& request, inbound::TemplateChooser& chooser);
    void showWorkingFolder();
    void placeHelp();
    void closeIfHostGone();

    const profiles::Profile& profile_;
    app::Places places_;
    Conversions conversions_;
    std::unique_ptr<Person> ownPerson_;
    Person* person_;

    app::CommandLine commandLine_;
    std::filesystem::path ArchivoXML;
    std::string PlantillaElegida;
    std::int32_t resultFlag_ = 0;
    bool embedded_ = false;
    bool running_ = false;
    bool hostGone_ = false;  // seen while a handler was waiting for the person
    bool shownBefore_ = false;
    bool closedBefore_ = false;
    QWindow* host_ = nullptr;
    QTimer* hostWatch_ = nullptr;
    std::unique_ptr<HelpWindow> helpWindow_;

    GradientPanel* Draw3D1;
    GradientPanel* Draw3D2;
    GradientPanel* Draw3D3;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* BExportar;
    QPushButton* BImportar;
    QPushButton* Button1;
    QPushButton* BClose;
    // Added in the lower band: the kept copies (stand-alone), the working-table folder and its choice.
    QPushButton* BCopias;
    QLabel* LabelTablas;
    QPushButton* BCarpeta;
};

}  // namespace shell
