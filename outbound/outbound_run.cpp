// The frame of the outbound run: the checks before anything is opened.
#include "outbound/outbound_run.h"

#include "profiles/conversion_error.h"

namespace outbound {

std::filesystem::path resultFileFor(const std::filesystem::path& document)
{
    return document.parent_path() / ("ResultadoHorvan" + document.filename().string());
}

OutboundResult runOutbound(const OutboundRequest& request)
{
    std::error_code ec;
    if (request.document.empty() || !std::filesystem::is_regular_file(request.document, ec))
        return {OutboundOutcome::NoDocument, {}};
    throw profiles::ConversionError("La conversión de salida aún no está disponible");
}

std::string OutboundReport::describe() const { return {}; }

}  // namespace outbound
