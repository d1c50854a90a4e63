// A scratch folder for one benchmark, removed when the benchmark ends, and the tables it fills.
#pragma once

#include "dbf/field.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace bench {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A SOLUC-shaped table: PROF C(4), DIA N, HORA N, ASIG C(4), CODGRUPO C(4), TAREA C(12), AULA C(4).
tables::TableSchema solucSchema();
// Writes `rows` SOLUC rows to `file`: 40 entries per teacher, days 0 (unplaced) to 5, accented codes.
void writeSoluc(const std::filesystem::path& file, std::size_t rows);
// The abbreviation of teacher `n`: four characters, some with accented letters.
std::string teacherAbbreviation(std::size_t n);

}  // namespace bench
