// The inbound run's report: the shared summary and records, then where the replaced tables were kept.
#include "inbound/inbound_conversion.h"

namespace inbound {

std::string InboundReport::describe(std::optional<std::size_t> perCause) const
{
    std::string text = full(perCause);
    return text + backupLines();
}

std::string InboundReport::backupLines() const
{
    if (backupFolder.empty())
        return {};
    std::string lines = "Las tablas anteriores se guardaron en " + backupFolder + "\n";
    if (!restoreCommand.empty())
        lines += "Para volver a ellas: " + restoreCommand + "\n";
    return lines;
}

}  // namespace inbound
