// exportar runs the inbound run, importar the outbound run, with the window's places and messages.
#include "tools/cli_run.h"

#include "inbound/inbound_run.h"
#include "outbound/outbound_run.h"
#include "profiles/conversion_error.h"
#include "shell/places.h"
#include "tables/working_tables.h"
#include "tools/cli_arguments.h"
#include "tools/cli_template_chooser.h"

#include <ostream>

namespace tools {

namespace {

constexpr int finished = 0;
constexpr int refused = 1;
constexpr int usage = 2;

int exportDocument(const CliCommand& command, const profiles::Profile& profile, std::ostream& out,
                   std::ostream& err)
{
    const auto& codePage = exchange::AnsiCodePage::user();
    const auto places = shell::placesFor(profile);
    CliTemplateChooser chooser(command.plantilla, codePage);
    inbound::InboundRequest request;
    request.document = std::filesystem::path(command.document);
    request.workingDirectory = places.workingDirectory;
    request.levelTable = command.niveles ? std::filesystem::path(*command.niveles) : places.levelTable;
    request.profile = &profile;
    request.chooser = &chooser;
    request.codePage = &codePage;
    const auto result = inbound::runInbound(request);
    switch (result.outcome) {
    case inbound::InboundOutcome::NoDocument:
        err << "No existe archivo\n";
        return refused;
    case inbound::InboundOutcome::NoLevelTable:
        err << profile.levelTableMessage << "\n";
        return refused;
    case inbound::InboundOutcome::Finished:
        break;
    }
    out << "Proceso finalizado\n" << result.report.describe();
    return finished;
}

int importDocument(const CliCommand& command, const profiles::Profile& profile, std::ostream& out,
                   std::ostream& err)
{
    const auto places = shell::placesFor(profile);
    outbound::OutboundRequest request;
    request.document = std::filesystem::path(command.document);
    request.workingDirectory = places.workingDirectory;
    request.profile = &profile;
    const auto result = outbound::runOutbound(request);
    switch (result.outcome) {
    case outbound::OutboundOutcome::NoDocument:
        err << "No existe archivo\n";
        return refused;
    case outbound::OutboundOutcome::NoPeriodos:
        err << profile.reimportMessage << "\n";
        return refused;
    case outbound::OutboundOutcome::Finished:
        break;
    }
    // The report names the result document first.
    out << "Proceso finalizado\n" << result.report.describe();
    return finished;
}

}  // namespace

int runCli(const std::vector<std::string>& args, const profiles::Profile& profile, std::ostream& out,
           std::ostream& err)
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
    case CliCommand::Kind::UsageError:
        err << program << ": " << command.error << "\n" << usageFor();
        return usage;
    case CliCommand::Kind::Export:
    case CliCommand::Kind::Import:
        break;
    }
    try {
        // Tables left half replaced by a converter that was stopped dead are put back first.
        const std::string recovered = tables::recoverInterruptedReplacement(shell::placesFor(profile).workingDirectory);
        if (!recovered.empty())
            err << recovered << "\n";
        return command.kind == CliCommand::Kind::Export ? exportDocument(command, profile, out, err)
                                                        : importDocument(command, profile, out, err);
    } catch (const profiles::ConversionError& error) {
        err << error.what() << "\n";
    } catch (const std::exception& error) {
        // Anything else is still an error of this run, not a crash: the tables are as they were.
        err << "Error inesperado: " << error.what() << "\n";
    }
    return refused;
}

}  // namespace tools
