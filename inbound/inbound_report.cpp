// The inbound run's report: the shared summary and records, then where the replaced tables were kept.
#include "inbound/inbound_conversion.h"

namespace inbound {

std::string InboundReport::describe(std::optional<std::size_t> perCause) const
{
    std::string text = full(perCause);
    if (!backupFolder.empty())
        text += "Las tablas anteriores se guardaron en " + backupFolder + "\n";
    return text;
}

}  // namespace inbound
