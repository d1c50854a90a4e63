// exportar runs the inbound run, importar the outbound run, with the window's places and messages.
#include "tools/cli_run.h"

#include "inbound/inbound_run.h"
#include "outbound/outbound_run.h"
#include "text/conversion_error.h"
#include "shell/messages.h"
#include "shell/places.h"
#include "tables/working_tables.h"
#include "tools/cli_arguments.h"
#include "tools/cli_template_chooser.h"
#include "tools/terminal_progress.h"

#include <fstream>
#include <optional>
#include <ostream>

namespace tools {

namespace {

constexpr int finished = 0;
constexpr int refused = 1;
constexpr int usage = 2;
constexpr int finishedWithLoss = 3;

// The summary on standard output, each lost record also on standard error, the whole report in the
// --informe file. Exit 3 tells a script that the run finished but data did not arrive.
int finish(const report::RunReport& report, const std::string& wholeReport, const std::string& closingLines,
           std::ostream& out, std::ostream& err, std::ostream* reportFile)
{
    out << "Proceso finalizado\n" << report.summary() << closingLines;
    for (const std::string& line : report.lostLines())
        err << line << "\n";
    if (reportFile)
        *reportFile << "Proceso finalizado\n" << wholeReport;
    return report.lostData() ? finishedWithLoss : finished;
}

std::string linesOf(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes)
        text += note + "\n";
    return text;
}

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
    TerminalProgress& progress() { return progress_; }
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

int exportDocument(const CliCommand& command, const profiles::Profile& profile, std::ostream& out,
                   ProgramErrors& err, std::ostream* reportFile)
{
    const auto& codePage = text::AnsiCodePage::user();
    const auto places = shell::placesFor(profile);
    CliTemplateChooser chooser(command.plantilla, codePage);
    inbound::InboundRequest request;
    request.document = std::filesystem::path(command.document);
    request.workingDirectory = places.workingDirectory;
    request.levelTable = command.niveles ? std::filesystem::path(*command.niveles) : places.levelTable;
    request.profile = &profile;
    request.chooser = &chooser;
    request.codePage = &codePage;
    request.progress = &err.progress();
    const auto result = inbound::runInbound(request);
    err.progress().finish();
    switch (result.outcome) {
    case inbound::InboundOutcome::NoDocument:
        err.say(shell::messages::missingDocument(request.document));
        return refused;
    case inbound::InboundOutcome::NoLevelTable:
        // "Reinstale" is advice for the table that comes with the program, not for one the person named.
        err.say(command.niveles ? shell::messages::missingLevelTable(request.levelTable)
                                : std::string(profile.levelTableMessage));
        return refused;
    case inbound::InboundOutcome::Finished:
        break;
    }
    const auto& report = result.report;
    std::string closing = linesOf(report.notes);
    if (!report.backupFolder.empty())
        closing += "Las tablas anteriores se guardaron en " + report.backupFolder + "\n";
    return finish(report, report.describe(), closing, out, err.stream(), reportFile);
}

int importDocument(const CliCommand& command, const profiles::Profile& profile, std::ostream& out,
                   ProgramErrors& err, std::ostream* reportFile)
{
    const auto places = shell::placesFor(profile);
    outbound::OutboundRequest request;
    request.document = std::filesystem::path(command.document);
    request.workingDirectory = places.workingDirectory;
    request.profile = &profile;
    request.progress = &err.progress();
    const auto result = outbound::runOutbound(request);
    err.progress().finish();
    switch (result.outcome) {
    case outbound::OutboundOutcome::NoDocument:
        err.say(shell::messages::missingDocument(request.document));
        return refused;
    case outbound::OutboundOutcome::NoPeriodos:
        err.say(std::string(profile.reimportMessage));
        return refused;
    case outbound::OutboundOutcome::Finished:
        break;
    }
    // The report names the result document first.
    return finish(result.report, result.report.describe(), linesOf(result.report.notes), out, err.stream(),
                  reportFile);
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
        out << program << " (" << profile.versionLabel << ")\n";
        return finished;
    case CliCommand::Kind::UsageError:
        err << program << ": " << command.error << "\n" << usageFor();
        return usage;
    case CliCommand::Kind::Export:
    case CliCommand::Kind::Import:
        break;
    }
    TerminalProgress progress(err, program, errIsTerminal);
    ProgramErrors errors(program, err, progress);
    // Opened before the run: a report that cannot be written refuses the run before any table is touched.
    std::optional<std::ofstream> reportFile;
    if (command.informe) {
        reportFile.emplace(std::filesystem::path(*command.informe), std::ios::binary | std::ios::trunc);
        if (!*reportFile) {
            errors.say("No se puede escribir el informe " + *command.informe);
            return refused;
        }
    }
    std::ostream* reportStream = reportFile ? &*reportFile : nullptr;
    const auto refusal = [&](const std::string& text) {
        errors.say(text);
        if (reportStream)
            *reportStream << text << "\n";
        return refused;
    };
    try {
        // Tables left half replaced by a converter that was stopped dead are put back first.
        const std::string recovered = tables::recoverInterruptedReplacement(shell::placesFor(profile).workingDirectory);
        if (!recovered.empty())
            errors.say(recovered);
        const int status = command.kind == CliCommand::Kind::Export
                               ? exportDocument(command, profile, out, errors, reportStream)
                               : importDocument(command, profile, out, errors, reportStream);
        if (reportFile && !reportFile->flush())
            return refusal("No se ha podido escribir el informe " + *command.informe);
        return status;
    } catch (const text::ConversionError& error) {
        return refusal(error.what());
    } catch (const std::exception& error) {
        // Anything else is still an error of this run, not a crash: the tables are as they were.
        return refusal(std::string("Error inesperado: ") + error.what());
    }
}

}  // namespace tools
