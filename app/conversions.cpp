// The one error boundary of both front ends and the words they say about a run's outcome.
#include "app/conversions.h"

#include "app/detail/inbound_request.h"
#include "app/messages.h"
#include "inbound/table_changes.h"
#include "text/conversion_error.h"
#include "tables/working_tables.h"

#include <exception>

namespace app {

namespace {

// Each note gets its own trailing newline: two notes "a" and "b" give "a\nb\n", and no notes give
// an empty string.
std::string linesOf(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes)
        text += note + "\n";
    return text;
}

// Report is any type with describe, summary, lostLines, notes and lostData, which lets the inbound
// and outbound reports share this one builder.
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

// Everything but outcome and message keeps its default, so lostData is false and a Finished result
// built here has exit class Finished.
ConversionResult ended(Outcome outcome, std::string message)
{
    ConversionResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    return result;
}

// The outcome of an inbound run that did not get to its steps; nullopt when it finished.
std::optional<ConversionResult> inboundRefusal(inbound::InboundOutcome outcome, const profiles::Profile& profile,
                                               const ConversionRequest& request)
{
    switch (outcome) {
    case inbound::InboundOutcome::NoDocument:
        // The message names the document the request asked for.
        return ended(Outcome::NoDocument, messages::missingDocument(request.document));
    case inbound::InboundOutcome::NoLevelTable:
        // "Reinstale" is advice for the table that comes with the program, not for one the person named.
        return ended(Outcome::Refused, request.levelTable ? messages::missingLevelTable(*request.levelTable)
                                                          : std::string(profile.levelTableMessage));
    // Finished gives nullopt, leaving the caller to build the result from the report.
    case inbound::InboundOutcome::Finished:
        break;
    }
    return std::nullopt;
}

}  // namespace

// Only std::exception and its subclasses are turned into Failed; anything else thrown passes on to
// the caller.
ConversionResult guarded(const std::function<ConversionResult()>& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        return ended(Outcome::Failed, failureMessage(error));
    }
}

// A pointer dynamic_cast yields null instead of throwing, so any other exception takes the
// prefixed branch: std::runtime_error("x") becomes "Error inesperado: x".
std::string failureMessage(const std::exception& error)
{
    if (dynamic_cast<const text::ConversionError*>(&error))
        return error.what();
    return std::string("Error inesperado: ") + error.what();
}

// Every outcome other than Finished, including NoDocument and Failed, maps to Refused (1); a
// finished run is 3 when it lost data and 0 otherwise.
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
        // Shared by the beforeCommit hook and the final result, so both carry the same text, with
        // the backup lines appended after the notes.
        const auto resultOf = [&](const inbound::InboundReport& report) {
            ConversionResult done = finished(report, request.perCause);
            done.closingLines += report.backupLines();
            return done;
        };
        inbound::InboundRequest inboundRequest = detail::inboundRequestFor(profile, places, request);
        // The hook is wrapped only when the caller set one; whatever it throws leaves through run
        // to guarded and ends the run Failed.
        if (request.beforeCommit)
            inboundRequest.beforeCommit = [&](const inbound::InboundReport& report) { request.beforeCommit(resultOf(report)); };
        const inbound::InboundResult result = run(inboundRequest);
        // A refusal replaces any report; the refused result carries only its outcome and message.
        if (auto refusal = inboundRefusal(result.outcome, profile, request))
            return *refusal;
        return resultOf(result.report);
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
        outboundRequest.preview = request.preview;
        // Same wrapping as the inbound hook: the hook sees the finished result built from the
        // outbound report before it is saved.
        if (request.beforeCommit)
            outboundRequest.beforeSave = [&](const outbound::OutboundReport& report) {
                request.beforeCommit(finished(report, request.perCause));
            };
        const outbound::OutboundResult result = run(outboundRequest);
        switch (result.outcome) {
        case outbound::OutboundOutcome::NoDocument:
            return ended(Outcome::NoDocument, messages::missingDocument(request.document));
        case outbound::OutboundOutcome::NoPeriodos:
            // A document with nothing to re-import is refused with the profile's own wording.
            return ended(Outcome::Refused, std::string(profile.reimportMessage));
        case outbound::OutboundOutcome::Finished:
            break;
        }
        return finished(result.report, request.perCause);
    });
}

ConversionResult compareDocument(const profiles::Profile& profile, const Places& places,
                                 const ConversionRequest& request)
{
    return guarded([&] {
        // Filled only by the callback; if the inspection is refused before it runs, inboundRefusal
        // below returns first, so this empty value is never described.
        inbound::DocumentChanges changes;
        const inbound::InboundResult result = inbound::inspectInbound(
            detail::inboundRequestFor(profile, places, request),
            [&](tables::StagingArea& staging, const tables::WorkingTables& live, inbound::InboundResult&) {
                changes = inbound::compareTables(live, staging.staging());
            });
        if (auto refusal = inboundRefusal(result.outcome, profile, request))
            return *refusal;
        ConversionResult done;
        done.outcome = Outcome::Finished;
        // Only report is filled for a comparison; summary, lost lines and closing lines stay empty
        // and lostData false.
        done.report = changes.describe();
        return done;
    });
}

ConversionResult recoverAtStartUp(const Places& places)
{
    // The text the recovery returns becomes the message, empty when it had nothing to put back; an
    // exception it throws becomes Failed.
    return guarded([&] { return ended(Outcome::Finished, tables::recoverInterruptedReplacement(places.workingDirectory)); });
}

namespace detail {

inbound::InboundRequest inboundRequestFor(const profiles::Profile& profile, const Places& places,
                                          const ConversionRequest& request)
{
    inbound::InboundRequest inboundRequest;
    inboundRequest.document = request.document;
    inboundRequest.workingDirectory = places.workingDirectory;
    // A level table the person named takes the place of the one from places.
    inboundRequest.levelTable = request.levelTable ? *request.levelTable : places.levelTable;
    inboundRequest.profile = &profile;
    inboundRequest.chooser = request.chooser;
    inboundRequest.progress = request.progress;
    inboundRequest.preview = request.preview;
    return inboundRequest;
}

}  // namespace detail

}  // namespace app
