// The inbound run: an exchange document becomes Horvane's working tables, all of them or none.
#pragma once

#include "exchange/ansi_text.h"
#include "profiles/profile.h"
#include "profiles/progress.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inbound {

// Asks the person which time template to use when the document carries two or more.
// The window shows its dialog, the command-line converter answers from --plantilla, tests script it.
class TemplateChooser {
public:
    virtual ~TemplateChooser() = default;
    // Returns the chosen template code (ANSI text, trimmed). May throw profiles::ConversionError to refuse.
    virtual std::string chooseTemplate(const std::filesystem::path& document) = 0;
};

// What a run did, for the person: rows written per table and every record passed over.
struct SkippedRecord {
    std::string group;     // the group's seq, e.g. "MATERIAS"
    std::size_t position;  // the record's position in the group's record list, from 1
    std::string reason;    // Spanish, UTF-8
};
struct InboundReport {
    std::vector<std::pair<std::string, std::size_t>> rowsWritten;  // table name, rows, in creation order
    std::vector<SkippedRecord> skipped;
    std::vector<std::string> notes;  // Spanish, UTF-8 (e.g. no time template in the document)
    std::string backupFolder;        // where the replaced tables were kept, when they were

    // Adds `rows` to the count of `table`, which joins the list at its first mention.
    void addRows(std::string_view table, std::size_t rows);
    // Records a passed-over record of `group` at `position` (from 1), with a Spanish UTF-8 reason.
    void skip(std::string_view group, std::size_t position, std::string reason);
    // The report as Spanish lines for the person (UTF-8).
    std::string describe() const;
};

enum class InboundOutcome {
    Finished,      // "Proceso finalizado"
    NoDocument,    // "No existe archivo"
    NoLevelTable,  // the profile's level-table message
};

struct InboundRequest {
    std::filesystem::path document;         // empty when none was ever chosen
    std::filesystem::path workingDirectory;  // the working table directory
    std::filesystem::path levelTable;        // the level table beside the executable
    const profiles::Profile* profile = nullptr;
    TemplateChooser* chooser = nullptr;
    const exchange::AnsiCodePage* codePage = nullptr;  // the user's when null
    profiles::Progress* progress = nullptr;             // told the step under way, when given
};

struct InboundResult {
    InboundOutcome outcome;
    InboundReport report;
};

// Checks the document and the level table, loads the document, runs the seven steps in staging and
// replaces the live tables only when all finished. Throws profiles::ConversionError for a document that
// did not load and for every error of a step; the live tables are then exactly as they were.
InboundResult runInbound(const InboundRequest& request);

}  // namespace inbound
