// exportar runs the inbound conversion, importar the outbound one, restaurar and cambios the verbs on the
// kept copies and the document; their outcomes become the streams and the exit status.
#include "cli/cli_run.h"

#include "app/conversions.h"
#include "app/kept_copies.h"
#include "app/places.h"
#include "cli/cli_arguments.h"
#include "cli/cli_template_chooser.h"
#include "cli/report_clash.h"
#include "cli/report_file.h"
#include "cli/terminal_progress.h"
#include "outbound/outbound_run.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <optional>
#include <ostream>

namespace cli {

namespace {

constexpr int finished = 0;
constexpr int refused = 1;
constexpr int usage = 2;

// Every line the program writes on standard error starts with its name, as usage errors do, so that a
// message read in a script's log says where it came from.
// A message first clears the progress line, so it never lands in the middle of one.
class ProgramErrors {
public:
    ProgramErrors(std::string_view program, std::ostream& err, TerminalProgress& progress)
        : program_(program), err_(err), progress_(progress)
    {
    }
    void say(const std::string& text)
    {
        progress_.finish();
        err_ << program_ << ": " << text << "\n";
    }
    // For the report's own lines, which follow the progress line's clearing too.
    std::ostream& stream()
    {
        progress_.finish();
        return err_;
    }

private:
    std::string_view program_;
    std::ostream& err_;
    TerminalProgress& progress_;
};

// The summary on standard output, each lost record also on standard error; the whole report goes to
// the --informe file (see runCli).
int reportOutcome(const app::ConversionResult& result, std::ostream& out, ProgramErrors& err)
{
    switch (result.outcome) {
    case app::Outcome::NoDocument:
    case app::Outcome::Refused:
    case app::Outcome::Failed:
        err.say(result.message);
        break;
    case app::Outcome::Finished: {
        out << result.message << "\n" << result.summary << result.closingLines;
        std::ostream& lost = err.stream();
        for (const std::string& line : result.lostLines)
            lost << line << "\n";
        break;
    }
    }
    return static_cast<int>(result.exitClass());
}

// A verb that only reads: its text on standard output, exit 0; a refusal on standard error, exit 1.
int listing(const app::ConversionResult& result, std::ostream& out, ProgramErrors& err)
{
    if (result.outcome != app::Outcome::Finished) {
        err.say(result.message);
        return refused;
    }
    out << result.report;
    return finished;
}

// What the report may never replace: the run's documents and the level tables it could read.
std::vector<ProtectedFile> protectedFiles(const CliCommand& command, const app::Places& places)
{
    std::vector<ProtectedFile> files{{places.levelTable, "es la tabla de niveles"}};
    if (command.niveles) files.push_back({text::pathFromUtf8(*command.niveles), "es la tabla de niveles"});
    if (command.kind == CliCommand::Kind::Export || command.kind == CliCommand::Kind::Import) {
        const std::filesystem::path document = text::pathFromUtf8(command.document);
        files.push_back({document, "es el documento XML"});
        if (command.kind == CliCommand::Kind::Import)
            files.push_back({outbound::resultFileFor(document), "es el documento de resultado"});
    }
    return files;
}

}  // namespace

int runCli(const std::vector<std::string>& args, const profiles::Profile& profile, std::ostream& out,
           std::ostream& err, bool errIsTerminal)
{
    const std::string program(profile.cliName);
    const auto usageFor = [&] {
        return usageText(program, std::string(profile.regionName), std::string(profile.levelTableFile));
    };
    const CliCommand command = parseArguments(args);
    switch (command.kind) {
    case CliCommand::Kind::Help:
        out << usageFor();
        return finished;
    case CliCommand::Kind::Version:
        // The package's version first: the profile's label is the one Horvane's users know, and it stays.
        out << program << " " << TESSARO_PACKAGE_VERSION << " (" << profile.versionLabel << ")\n";
        return finished;
    case CliCommand::Kind::UsageError:
        err << program << ": " << command.error << "\n" << usageFor();
        return usage;
    case CliCommand::Kind::Export:
    case CliCommand::Kind::Import:
    case CliCommand::Kind::Restore:
    case CliCommand::Kind::Changes:
        break;
    }
    TerminalProgress progress(err, program, errIsTerminal);
    ProgramErrors errors(program, err, progress);
    const app::Places places = app::placesFor(profile);
    std::optional<ReportFile> reportFile;
    if (command.informe) {
        const std::filesystem::path target = text::pathFromUtf8(*command.informe);
        if (const auto clash = reportClash(target, *command.informe, protectedFiles(command, places),
                                           places.workingDirectory)) {
            errors.say(*clash);
            return usage;
        }
        // Prepared before the run: a report that cannot be written refuses the run before any table is touched.
        reportFile.emplace(target);
        if (!reportFile->ready()) {
            errors.say("No se puede escribir el informe " + *command.informe);
            return refused;
        }
    }
    const auto reportText = [&](const app::ConversionResult& result) {
        if (result.outcome != app::Outcome::Finished) return result.message + "\n";
        return command.kind == CliCommand::Kind::Restore ? result.report : result.message + "\n" + result.report;
    };
    const auto cannotWriteReport = [&] { return "No se ha podido escribir el informe " + *command.informe; };
    // A refused or failed run leaves its reason in the report file: a script that reads only the report
    // must not find it empty when nothing was converted.
    const auto finish = [&](const app::ConversionResult& result) {
        int status = reportOutcome(result, out, errors);
        if (!reportFile) return status;
        if (!reportFile->written() || result.outcome != app::Outcome::Finished) {
            if (!reportFile->write(reportText(result))) {
                if (!result.message.starts_with(cannotWriteReport())) errors.say(cannotWriteReport());
                // The run already changed nothing or was a preview: refused is the truth either way.
                if (result.outcome == app::Outcome::Finished) return refused;
                return status;
            }
        }
        if (!reportFile->place())
            errors.say(cannotWriteReport());
        return status;
    };
    // Written before anything changes (see ConversionRequest::beforeCommit): a report that cannot be
    // written stops the run, so exit 1 says truly that the tables are as they were.
    const auto beforeCommit = [&](const app::ConversionResult& result) {
        if (reportFile && !reportFile->write(reportText(result)))
            throw text::ConversionError(cannotWriteReport() + "; no se ha cambiado nada");
    };
    const app::ConversionResult recovered = app::recoverAtStartUp(places);
    if (recovered.outcome != app::Outcome::Finished)
        return finish(recovered);
    if (!recovered.message.empty())
        errors.say(recovered.message);
    if (command.kind == CliCommand::Kind::Restore && command.lista)
        return listing(app::listKeptCopies(places), out, errors);
    if (command.kind == CliCommand::Kind::Restore)
        return finish(app::restoreKeptCopy(profile, places, command.document, beforeCommit));

    app::ConversionRequest request;
    request.document = text::pathFromUtf8(command.document);
    request.progress = &progress;
    request.preview = command.simular;
    request.beforeCommit = beforeCommit;
    CliTemplateChooser chooser(command.plantilla);
    request.chooser = &chooser;
    if (command.niveles)
        request.levelTable = text::pathFromUtf8(*command.niveles);
    app::ConversionResult result;
    if (command.kind == CliCommand::Kind::Changes) {
        result = app::compareDocument(profile, places, request);
        progress.finish();
        return listing(result, out, errors);
    }
    if (command.kind == CliCommand::Kind::Export)
        result = app::convertInbound(profile, places, request);
    else
        result = app::convertOutbound(profile, places, request);
    progress.finish();
    return finish(result);
}

}  // namespace cli
