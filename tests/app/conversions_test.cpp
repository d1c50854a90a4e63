// The conversions as both front ends see them: every failure of a run caught into an outcome with its
// message, the refusals worded once, and the places handed to the run.
#include "app/conversions.h"
#include "text/conversion_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Shared by every test below. The last test checks that the run receives its workingDirectory and
// levelTable from here unchanged.
const app::Places places{"/opt/tessaro", "/wine/drive_c/HTEMP", "/opt/tessaro/NIVELES.DBF", "/opt/tessaro/Horvane.ini"};

// Each throwing body is run through both front ends, so both must turn an exception into the same
// result.
TEST(Conversions, EveryFailureOfARunIsAnOutcomeNotAnException)
{
    // A body that throws, and the message the failed outcome must then carry.
    struct Case {
        std::function<void()> fails;
        std::string message;
    };
    // A ConversionError keeps its own text. Any other std::exception gets "Error inesperado: " put
    // before what().
    const Case cases[] = {
        {[] { throw text::ConversionError("El documento no se puede leer"); }, "El documento no se puede leer"},
        {[] { throw std::runtime_error("sin memoria"); }, "Error inesperado: sin memoria"},
    };
    for (const Case& c : cases) {
        // The body throws before the return. The return statement only gives the lambda its
        // InboundResult return type.
        const auto inbound = app::convertInbound(profiles::rayuela(), places, {}, [&](const inbound::InboundRequest&) {
            c.fails();
            return inbound::InboundResult{};
        });
        const auto outbound = app::convertOutbound(profiles::rayuela(), places, {},
                                                   [&](const outbound::OutboundRequest&) {
                                                       c.fails();
                                                       return outbound::OutboundResult{};
                                                   });
        // Both results must be Failed with the same message, and a failed run must exit in the
        // Refused class, not a class of its own.
        for (const auto& result : {inbound, outbound}) {
            EXPECT_EQ(result.outcome, app::Outcome::Failed);
            EXPECT_EQ(result.message, c.message);
            EXPECT_EQ(result.exitClass(), app::ExitClass::Refused);
        }
    }
}

TEST(Conversions, RefusalsAreWordedOnceForBothFrontEnds)
{
    const auto& profile = profiles::rayuela();
    // A run stub that always reports the level table as missing. Only the wording of the refusal
    // is under test.
    const auto noLevelTable = [](const inbound::InboundRequest&) {
        return inbound::InboundResult{inbound::InboundOutcome::NoLevelTable, {}};
    };
    app::ConversionRequest request;
    request.document = "/tmp/centro.xml";
    // With no levelTable in the request, the refusal is the profile's own levelTableMessage.
    auto installed = app::convertInbound(profile, places, request, noLevelTable);
    EXPECT_EQ(installed.outcome, app::Outcome::Refused);
    EXPECT_EQ(installed.message, profile.levelTableMessage);

    // Naming a level table changes the wording to name that path instead. The document set above
    // is kept for the calls that follow.
    request.levelTable = "/tmp/otra/NIVELES.DBF";
    auto named = app::convertInbound(profile, places, request, noLevelTable);
    // As the system writes paths: with backslashes on Windows.
    const auto shown = [](const char* path) { return std::filesystem::path(path).make_preferred().string(); };
    EXPECT_EQ(named.message, "No existe la tabla de niveles " + shown("/tmp/otra/NIVELES.DBF"));

    // A NoDocument refusal names the request's document, not the level table that is also set.
    const auto missing = app::convertOutbound(profile, places, request, [](const outbound::OutboundRequest&) {
        return outbound::OutboundResult{outbound::OutboundOutcome::NoDocument, {}};
    });
    EXPECT_EQ(missing.outcome, app::Outcome::NoDocument);
    EXPECT_EQ(missing.message, "No existe archivo: " + shown("/tmp/centro.xml"));

    // Only the message is checked here. A NoPeriodos refusal is worded by the profile's
    // reimportMessage.
    const auto nothingToReimport = app::convertOutbound(profile, places, request, [](const outbound::OutboundRequest&) {
        return outbound::OutboundResult{outbound::OutboundOutcome::NoPeriodos, {}};
    });
    EXPECT_EQ(nothingToReimport.message, profile.reimportMessage);
}

TEST(Conversions, TheRunGetsThePlacesAndAFinishedRunItsReport)
{
    app::ConversionRequest request;
    request.document = "/tmp/centro.xml";
    request.preview = true;
    // The preview flag and both places pass through to the run. The profile is compared by
    // address, so the run must get the very profile object given.
    const auto result = app::convertInbound(profiles::yedra(), places, request, [](const inbound::InboundRequest& r) {
        EXPECT_TRUE(r.preview);
        EXPECT_EQ(r.workingDirectory, places.workingDirectory);
        EXPECT_EQ(r.levelTable, places.levelTable);
        EXPECT_EQ(r.profile, &profiles::yedra());
        inbound::InboundResult done{inbound::InboundOutcome::Finished, {}};
        // The report's backup folder lies under the working directory. Its restore command is
        // built from the profile and that folder by inbound::restoreCommand.
        done.report.backupFolder = "/wine/drive_c/HTEMP/Tablas anteriores/2025-03-14_10-22-05";
        done.report.restoreCommand = inbound::restoreCommand(*r.profile, done.report.backupFolder);
        return done;
    });
    // A finished run maps to the Finished outcome, to its fixed message and to the Finished exit
    // class.
    EXPECT_EQ(result.outcome, app::Outcome::Finished);
    EXPECT_EQ(result.message, "Proceso finalizado");
    EXPECT_EQ(result.exitClass(), app::ExitClass::Finished);
    // The kept copy and the exact command that restores it close the report.
    EXPECT_TRUE(result.closingLines.ends_with(
        "Las tablas anteriores se guardaron en /wine/drive_c/HTEMP/Tablas anteriores/2025-03-14_10-22-05\n"
        "Para volver a ellas: tessane-cli restaurar 2025-03-14_10-22-05\n"))
        << result.closingLines;
}

}  // namespace
