// What a conversion asks of the person at the window: the exchange document, a message, the busy cursor.
// The window answers with Qt dialogs; tests answer with a script.
#pragma once

#include "app/changes_preview.h"
#include "app/kept_copy_list.h"
#include "app/run_end.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// Which conversion the document is chosen for: the inbound one does not offer the result documents
// ("ResultadoHorvan*.xml") that the outbound one writes, though a typed name still reaches them.
enum class DocumentUse { Inbound, Outbound };

// What the end of a completed run tells.
struct RunEnd {
    std::string lossLine;   // "2 datos no han llegado a Horvane: …"; empty when nothing was lost
    std::string placeLine;  // where the result document went; empty after an inbound run
    app::RunReportView report;
    bool offerUndo = false;  // "Deshacer": an inbound run in stand-alone mode that kept a copy
};

enum class RunEndAnswer { Accept, Undo };

// The answer to "what will change": go on or not, and whether to be asked again next time.
struct ChangesAnswer {
    bool proceed = false;
    bool askAgain = true;
};

class Person {
public:
    virtual ~Person() = default;

    // The file dialog "Archivo XML" (filter "*.xml", default extension "xml", any typed name accepted),
    // opened at previous. The confirmed path, or nothing when the person cancelled.
    virtual std::optional<std::filesystem::path> chooseExchangeDocument(const std::filesystem::path& previous,
                                                                        DocumentUse use) = 0;

    // A plain modal message (UTF-8) with the application title and one "Aceptar" button; details,
    // when not empty, can be unfolded below it.
    virtual void tell(const std::string& text, const std::string& details = {}) = 0;

    // The error dialog of an interrupted operation; text (UTF-8) already ends in its full stop.
    // helpPage: the help page that explains it (F1 and "Ayuda"), none when empty.
    virtual void showError(const std::string& text, const std::string& helpPage = {}) = 0;

    // "Proceso finalizado" with what the run did; the report one button away.
    virtual RunEndAnswer tellFinished(const RunEnd& end) = 0;

    // The report in its own window.
    virtual void showReport(const app::RunReportView& report) = 0;

    // One question before something that changes the tables: true for `yes`, false for "Cancelar".
    virtual bool confirm(const std::string& title, const std::string& question, const std::string& yes) = 0;

    // What the document changes in the working tables, asked before they are replaced.
    virtual ChangesAnswer askBeforeReplacing(const app::ChangesPreview& changes) = 0;

    // "Copias anteriores": the kept copy chosen to restore, or nothing.
    virtual std::optional<std::string> chooseKeptCopy(const std::vector<app::KeptCopyEntry>& copies) = 0;

    // The Wine prefix where Horvane is installed, chosen in a folder dialog opened at `current`.
    virtual std::optional<std::filesystem::path> chooseWinePrefix(const std::filesystem::path& current) = 0;

    // The busy cursor on or off; repeated calls with the same value change nothing.
    virtual void setBusy(bool busy) = 0;
};

// The busy cursor for the lifetime of the scope; back to the default however the scope is left.
class BusyScope {
public:
    explicit BusyScope(Person& person) : person_(person) { person_.setBusy(true); }
    ~BusyScope() { person_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Person& person_;
};

}  // namespace shell
