// The frame of the inbound run: the checks before any table is touched.
#include "inbound/inbound_run.h"

#include "profiles/conversion_error.h"

namespace inbound {

InboundResult runInbound(const InboundRequest& request)
{
    std::error_code ec;
    if (request.document.empty() || !std::filesystem::is_regular_file(request.document, ec))
        return {InboundOutcome::NoDocument, {}};
    if (!std::filesystem::is_regular_file(request.levelTable, ec))
        return {InboundOutcome::NoLevelTable, {}};
    throw profiles::ConversionError("La conversión de entrada aún no está disponible");
}

std::string InboundReport::describe() const { return {}; }

}  // namespace inbound
