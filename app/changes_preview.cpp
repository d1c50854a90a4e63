// The preview is the inbound run with its staged tables handed to the comparison instead of committed.
#include "app/changes_preview.h"

#include "app/detail/inbound_request.h"
#include "dbf/file_names.h"
#include "inbound/table_changes.h"
#include "tables/working_tables.h"
#include "text/conversion_error.h"

namespace app {
namespace {

// The singular word is used only for exactly one: counted(1, "nuevo", "nuevos") gives "1 nuevo",
// and counted(0, ...) gives "0 nuevos".
std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Kinds where nothing is added, removed or changed are skipped, so a document identical to the
// working tables gives an empty string.
std::string countsOf(const inbound::DocumentChanges& changes)
{
    std::string text;
    for (const inbound::KindChanges& kind : changes.kinds) {
        if (kind.added + kind.removed + kind.changed == 0)
            continue;
        text += kind.kind + ": " + counted(kind.added, "nuevo", "nuevos") + ", " + counted(kind.removed, "quitado", "quitados")
              + ", " + counted(kind.changed, "cambiado", "cambiados") + "\n";
    }
    return text;
}

}  // namespace

// Any schema whose DBF is found, in any letter case, makes this false; if no table of the schema
// list is present it is true.
bool firstImport(const Places& places)
{
    for (const tables::TableSchema* schema : tables::schema::all())
        if (!tables::findAllIgnoringCase(places.workingDirectory / (std::string(schema->name) + ".DBF")).empty())
            return false;
    return true;
}

ChangesPreview previewChanges(const profiles::Profile& profile, const Places& places, const ConversionRequest& request)
{
    ChangesPreview preview;
    // A copy of the caller's request, so that turning preview on does not alter what the caller
    // later runs.
    ConversionRequest staged = request;
    staged.preview = true;
    // Any exception from building the request or from the inspection becomes a Failed result here,
    // which then ends up in stopped.
    const ConversionResult result = guarded([&] {
        const inbound::InboundRequest inboundRequest = detail::inboundRequestFor(profile, places, staged);
        const inbound::InboundResult inspected = inbound::inspectInbound(
            inboundRequest,
            [&](tables::StagingArea& staging, const tables::WorkingTables& live, inbound::InboundResult&) {
                try {
                    const inbound::DocumentChanges changes = inbound::compareTables(live, staging.staging());
                    for (const inbound::KindChanges& kind : changes.kinds)
                        preview.asks |= kind.removed + kind.changed > 0;
                    preview.counts = countsOf(changes);
                    preview.details = changes.describe();
                } catch (const text::ConversionError&) {
                    // A working table that is missing or does not read: there is nothing whole to compare
                    // with, and the run keeps a copy of whatever is there.
                    preview.asks = false;
                }
            });
        // When the inspection stopped early, its result is handed to convertInbound through a
        // runner that just returns it, so the refusal gets the same message the real run would
        // give without doing the work again.
        if (inspected.outcome != inbound::InboundOutcome::Finished)
            return convertInbound(profile, places, staged, [&](const inbound::InboundRequest&) { return inspected; });
        ConversionResult done;
        done.outcome = Outcome::Finished;
        return done;
    });
    // Only a result that did not finish is kept; on Finished stopped stays empty and the counts
    // and details filled by the callback are the answer.
    if (result.outcome != Outcome::Finished)
        preview.stopped = result;
    return preview;
}

}  // namespace app
