// The one error boundary of both front ends and the words they say about a run's outcome.
#include "app/conversions.h"

#include "app/messages.h"
#include "text/conversion_error.h"
#include "tables/working_tables.h"

#include <exception>

namespace app {

namespace {

std::string linesOf(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes)
        text += note + "\n";
    return text;
}

template <class Report>
ConversionResult finished(const Report& report, std::optional<std::size_t> perCause)
{
    ConversionResult result;
    result.outcome = Outcome::Finished;
    result.message = "Proceso finalizado";
    result.report = report.describe(perCause);
    result.summary = report.summary();
    result.lostLines = report.lostLines();
    result.closingLines = linesOf(report.notes);
    result.lostData = report.lostData();
    return result;
}

ConversionResult ended(Outcome outcome, std::string message)
{
    ConversionResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

// Anything a run throws is an error of that run, not a crash: the tables are as they were.
template <class Body>
ConversionResult guarded(Body&& body)
{
    try {
        return body();
    } catch (const text::ConversionError& error) {
        return ended(Outcome::Failed, error.what());
    } catch (const std::exception& error) {
        return ended(Outcome::Failed, std::string("Error inesperado: ") + error.what());
    }
}

}  // namespace

ExitClass ConversionResult::exitClass() const
{
    if (outcome != Outcome::Finished)
        return ExitClass::Refused;
    return lostData ? ExitClass::FinishedWithLoss : ExitClass::Finished;
}

ConversionResult convertInbound(const profiles::Profile& profile, const Places& places,
                                const ConversionRequest& request, const InboundRunner& run)
{
    return guarded([&] {
        inbound::InboundRequest inboundRequest;
        inboundRequest.document = request.document;
        inboundRequest.workingDirectory = places.workingDirectory;
        inboundRequest.levelTable = request.levelTable ? *request.levelTable : places.levelTable;
        inboundRequest.profile = &profile;
        inboundRequest.chooser = request.chooser;
        inboundRequest.progress = request.progress;
        const inbound::InboundResult result = run(inboundRequest);
        switch (result.outcome) {
        case inbound::InboundOutcome::NoDocument:
            return ended(Outcome::NoDocument, messages::missingDocument(request.document));
        case inbound::InboundOutcome::NoLevelTable:
            // "Reinstale" is advice for the table that comes with the program, not for one the person named.
            return ended(Outcome::Refused, request.levelTable ? messages::missingLevelTable(*request.levelTable)
                                                              : std::string(profile.levelTableMessage));
        case inbound::InboundOutcome::Finished:
            break;
        }
        ConversionResult done = finished(result.report, request.perCause);
        if (!result.report.backupFolder.empty())
            done.closingLines += "Las tablas anteriores se guardaron en " + result.report.backupFolder + "\n";
        return done;
    });
}

ConversionResult convertOutbound(const profiles::Profile& profile, const Places& places,
                                 const ConversionRequest& request, const OutboundRunner& run)
{
    return guarded([&] {
        outbound::OutboundRequest outboundRequest;
        outboundRequest.document = request.document;
        outboundRequest.workingDirectory = places.workingDirectory;
        outboundRequest.profile = &profile;
        outboundRequest.progress = request.progress;
        const outbound::OutboundResult result = run(outboundRequest);
        switch (result.outcome) {
        case outbound::OutboundOutcome::NoDocument:
            return ended(Outcome::NoDocument, messages::missingDocument(request.document));
        case outbound::OutboundOutcome::NoPeriodos:
            return ended(Outcome::Refused, std::string(profile.reimportMessage));
        case outbound::OutboundOutcome::Finished:
            break;
        }
        return finished(result.report, request.perCause);
    });
}

std::string recoverAtStartUp(const Places& places)
{
    return tables::recoverInterruptedReplacement(places.workingDirectory);
}

}  // namespace app
