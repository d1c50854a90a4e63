// What a conversion did, for the person: a summary of counts and causes in two blocks, then the
// records of each cause.
#pragma once

#include "report/report_causes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace report {

// One record of a cause. Texts are Spanish, UTF-8.
struct Finding {
    Cause cause;
    std::string group;     // the group's seq ("MATERIAS"), or the table the record comes from
    std::size_t position;  // the record's position in its group or table, from 1; 0 for the whole group
    std::string name;      // the record's name or code, as the person knows it
    std::string why;
};

class RunReport {
public:
    // `lostHeading` names the lost block: "Datos que no han llegado a Horvane" or "...al documento de resultado".
    explicit RunReport(std::string lostHeading);

    std::vector<std::string> countLines;                        // the summary's first lines
    std::vector<std::pair<std::string, std::size_t>> rowsWritten;  // table, rows, in creation order
    std::vector<Finding> findings;
    std::vector<std::string> notes;  // lines after the records (kept tables, recovery), UTF-8

    // Adds `rows` to the count of `table`, which joins the list at its first mention.
    void addRows(std::string_view table, std::size_t rows);
    void add(Cause cause, std::string group, std::size_t position, std::string name, std::string why);
    std::size_t count(Cause cause) const;
    // True when any finding belongs to the lost block.
    bool lostData() const;

    // Counts and rows written, then the lost block and the notices, one line per cause with its count.
    std::string summary() const;
    // The summary, the records of each cause (at most `perCause` each, with the count of the rest;
    // all when unset) and the notes.
    std::string full(std::optional<std::size_t> perCause = std::nullopt) const;
    // Every record of the lost block, one line each, with its cause.
    std::vector<std::string> lostLines() const;

private:
    std::string lostHeading_;
};

// One finding as a line: "MATERIAS, registro 14, «Matemáticas II»: why".
std::string describeFinding(const Finding& finding);

}  // namespace report
