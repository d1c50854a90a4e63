// The run report: what a person reads after "Proceso finalizado" to see what the run did.
#include "inbound/inbound_run.h"

#include <algorithm>

namespace inbound {

void InboundReport::addRows(std::string_view table, std::size_t rows)
{
    const auto it = std::find_if(rowsWritten.begin(), rowsWritten.end(),
                                 [&](const auto& entry) { return entry.first == table; });
    if (it == rowsWritten.end())
        rowsWritten.emplace_back(std::string(table), rows);
    else
        it->second += rows;
}

void InboundReport::skip(std::string_view group, std::size_t position, std::string reason)
{
    skipped.push_back({std::string(group), position, std::move(reason)});
}

std::string InboundReport::describe() const
{
    std::string text = "Filas escritas por tabla:\n";
    for (const auto& [table, rows] : rowsWritten)
        text += "  " + table + ": " + std::to_string(rows) + (rows == 1 ? " fila\n" : " filas\n");
    if (skipped.empty()) {
        text += "Registros omitidos: ninguno\n";
    } else {
        text += "Registros omitidos: " + std::to_string(skipped.size()) + "\n";
        for (const auto& record : skipped)
            text += "  " + record.group + ", registro " + std::to_string(record.position) + ": "
                    + record.reason + "\n";
    }
    for (const auto& note : notes)
        text += note + "\n";
    if (!backupFolder.empty())
        text += "Las tablas anteriores se guardaron en " + backupFolder + "\n";
    return text;
}

}  // namespace inbound
