// The report's text: what a person reads after "Proceso finalizado" and what the command line prints.
#include "report/run_report.h"

#include <algorithm>

namespace report {

namespace {

std::string causeLine(const CauseInfo& info, std::size_t count)
{
    // A count of 3 for "Valores cortados al ancho del campo" gives "  Valores cortados al ancho
    // del campo: 3" and a newline.
    return "  " + std::string(info.title) + ": " + std::to_string(count) + "\n";
}

}  // namespace

RunReport::RunReport(std::string lostHeading) : lostHeading_(std::move(lostHeading)) {}

void RunReport::addRows(std::string_view table, std::size_t rows)
{
    // A linear search keeps the first-mention order. addRows("A",2), addRows("B",1) and then
    // addRows("A",3) give A: 5 and then B: 1.
    const auto it = std::find_if(rowsWritten.begin(), rowsWritten.end(),
                                 [&](const auto& entry) { return entry.first == table; });
    if (it == rowsWritten.end())
        rowsWritten.emplace_back(std::string(table), rows);
    else
        it->second += rows;
}

void RunReport::add(Cause cause, std::string group, std::size_t position, std::string name, std::string why)
{
    findings.push_back({cause, std::move(group), position, std::move(name), std::move(why)});
}

std::size_t RunReport::count(Cause cause) const
{
    // Each call walks every finding. summary and full call it once per catalogue entry, so they
    // cost findings times causes.
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.cause == cause; }));
}

bool RunReport::lostData() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return infoOf(f.cause).block == Block::Lost; });
}

std::string RunReport::summary() const
{
    std::string text;
    for (const std::string& line : countLines)
        text += line + "\n";
    // With no table counted the heading is left out. "fila" is used only for exactly 1 row; 0 and
    // more give "filas".
    if (!rowsWritten.empty()) {
        text += "Filas escritas por tabla:\n";
        for (const auto& [table, rows] : rowsWritten)
            text += "  " + table + ": " + std::to_string(rows) + (rows == 1 ? " fila\n" : " filas\n");
    }
    // Both blocks are always printed. A cause with no findings is left out, and a block with none
    // of its causes present prints "heading: ninguno". The lost block takes the heading given to
    // the constructor.
    for (const Block block : {Block::Lost, Block::Notice}) {
        std::string lines;
        for (const CauseInfo& info : causeCatalogue())
            if (info.block == block)
                if (const std::size_t n = count(info.cause))
                    lines += causeLine(info, n);
        const std::string heading = block == Block::Lost ? lostHeading_ : "Avisos";
        text += lines.empty() ? heading + ": ninguno\n" : heading + ":\n" + lines;
    }
    return text;
}

std::string RunReport::full(std::optional<std::size_t> perCause) const
{
    std::string text = summary();
    // Records are grouped in catalogue order, and within a cause they keep the order in which add
    // recorded them.
    for (const CauseInfo& info : causeCatalogue()) {
        const std::size_t n = count(info.cause);
        if (n == 0)
            continue;
        text += "\n" + std::string(info.title) + " (" + std::to_string(n) + "):\n";
        std::size_t shown = 0;
        for (const Finding& finding : findings) {
            if (finding.cause != info.cause)
                continue;
            // With perCause 2 and five findings, two lines are shown and then "  ... y 3 más".
            // With perCause 0 only that last line appears.
            if (perCause && shown == *perCause)
                break;
            text += "  " + describeFinding(finding) + "\n";
            ++shown;
        }
        if (shown < n)
            text += "  ... y " + std::to_string(n - shown) + " más\n";
    }
    // The blank line that separates the notes is added only when there are notes.
    if (!notes.empty())
        text += "\n";
    for (const std::string& note : notes)
        text += note + "\n";
    return text;
}

std::vector<std::string> RunReport::lostLines() const
{
    std::vector<std::string> lines;
    // Lines follow catalogue order and then insertion order; findings of the notice block are left
    // out.
    for (const CauseInfo& info : causeCatalogue())
        if (info.block == Block::Lost)
            for (const Finding& finding : findings)
                if (finding.cause == info.cause)
                    lines.push_back(std::string(info.title) + ": " + describeFinding(finding));
    return lines;
}

std::string describeFinding(const Finding& finding)
{
    std::string text = finding.group;
    // Position 0 stands for the whole group, and an empty name adds nothing. Group "MATERIAS",
    // position 0, no name and why "x" give "MATERIAS: x".
    if (finding.position != 0)
        text += ", registro " + std::to_string(finding.position);
    if (!finding.name.empty())
        text += ", «" + finding.name + "»";
    return text + ": " + finding.why;
}

}  // namespace report
