// The loss line counts records, as the report's lost block does, and names their causes in its order.
#include "app/run_end.h"

#include "app/messages.h"
#include "app/person_paths.h"

namespace app {
namespace {

// The report's cause titles begin a line; inside the sentence they read in lower case.
std::string inSentence(std::string_view title)
{
    // Only a first byte in A–Z is lowered, so "Materias cuyo…" becomes "materias cuyo…". A title
    // that starts with any other byte, such as a non-ASCII capital, is left as it is, and an empty
    // title stays empty.
    std::string text(title);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

// Walks causeCatalogue in its own order and keeps only Lost-block causes with a nonzero count,
// adding up their counts and joining their titles with "; ". Counts of 2 and 1 give "3 datos no
// han llegado a Horvane: x; y".
std::string lossLine(const report::RunReport& report, std::string_view destination)
{
    std::size_t lost = 0;
    std::string causes;
    for (const report::CauseInfo& info : report::causeCatalogue()) {
        if (info.block != report::Block::Lost)
            continue;
        const std::size_t count = report.count(info.cause);
        if (count == 0)
            continue;
        lost += count;
        causes += (causes.empty() ? "" : "; ") + inSentence(info.title);
    }
    // Returning an empty string tells reportSections to add no loss heading.
    if (lost == 0)
        return {};
    // The singular wording is used only for exactly one record.
    const std::string verb = lost == 1 ? " dato no ha llegado " : " datos no han llegado ";
    return std::to_string(lost) + verb + std::string(destination) + ": " + causes;
}

std::string resultDocumentLine(const std::filesystem::path& resultFile, const Places& places)
{
    return "El documento de resultado " + messages::displayPath(resultFile.filename()) + " está en la carpeta "
         + personPath(resultFile.parent_path(), places);
}

// stem() drops only the last extension, so "centro.v2.xml" gives "Informe de centro.v2.txt".
std::string reportFileName(const std::filesystem::path& document)
{
    return "Informe de " + messages::displayPath(document.stem()) + ".txt";
}

namespace {

// Splits on '\n' only, so any '\r' stays at the end of its line. "a\n\nb" gives "a", "", "b". A
// trailing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

std::vector<ReportSection> reportSections(const report::RunReport& report, const ConversionResult& result,
                                          const std::string& lossLine)
{
    std::vector<ReportSection> sections;
    if (!lossLine.empty())
        sections.push_back({lossLine, {}, true, false});
    // The outer loop runs over the blocks, so every Lost cause comes before every Notice cause
    // even when the catalogue interleaves them; each heading reads "Title (count)".
    for (const report::Block block : {report::Block::Lost, report::Block::Notice}) {
        for (const report::CauseInfo& info : report::causeCatalogue()) {
            const std::size_t count = report.count(info.cause);
            if (info.block != block || count == 0)
                continue;
            ReportSection cause{std::string(info.title) + " (" + std::to_string(count) + ")", {}, block == report::Block::Lost,
                                false};
            // All findings are scanned once for each shown cause, so the cost grows with causes
            // times findings.
            for (const report::Finding& finding : report.findings)
                if (finding.cause == info.cause)
                    cause.lines.push_back(report::describeFinding(finding));
            sections.push_back(std::move(cause));
        }
    }
    // The summary section is always added, even when the summary is empty; the closing lines get a
    // section with no heading.
    sections.push_back({result.message, linesOf(result.summary), false, true});
    if (!result.closingLines.empty())
        sections.push_back({{}, linesOf(result.closingLines), false, true});
    return sections;
}

// Joins the result's message and the report with a single newline between them.
std::string reportFileText(const ConversionResult& result) { return result.message + "\n" + result.report; }

}  // namespace app
