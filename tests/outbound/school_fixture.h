// A small school's working tables and exchange documents on disk, for the outbound run's tests.
#pragma once

#include "test_files.h"

#include "dbf/dbf_table.h"
#include "dbf/field.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace outbound_test {

using test_files::readFile;
using test_files::TempDir;
using test_files::writeFile;

// One table row: field name and ANSI text (a whole number's decimal text for integer fields).
using Row = std::vector<std::pair<std::string, std::string>>;

struct School {
    std::vector<Row> proft, soluc, asigt, asignomt, diashorast, grupost, periodos;
};

// SOLUC as this school's Horvane writes it: PROF C(4), DIA, HORA integer, ASIG C(4), CODGRUPO C(4),
// TAREA C(12), AULA C(4).
const tables::TableSchema& solucSchema();

// Teachers with placed, unplaced and no entries, an abbreviation with a quote, values with & and <,
// missing assignment, slot and group rows, duplicates that the first row must win.
School sampleSchool();

void writeTable(const std::filesystem::path& file, const tables::TableSchema& schema, const std::vector<Row>& rows,
                tables::DbaseLevel level = tables::DbaseLevel::Level4);
// All working tables of `school` in `dir`, SOLUC by our own engine; PERIODOS only when asked.
void writeWorkingTables(const std::filesystem::path& dir, const School& school, bool withPeriodos = true);
// SOLUC rows as lines of values separated by "|" in solucSchema()'s field order, for the independent writers.
std::string solucAsLines(const School& school);

// The text from "<SERVICIO" to the end of "</SERVICIO>"; empty when there is none.
std::string servicioElement(const std::string& bytes);
// Runs xmllint on the file: well-formed and readable in its declared encoding.
bool wellFormedForXmllint(const std::filesystem::path& file, std::string* diagnostics = nullptr);
// Runs a shell command line; its exit status.
int runCommand(const std::string& commandLine);

// A minimal exchange document around `firstChild`, the first child of BLOQUE_DATOS.
std::string exchangeDocument(const std::string& firstChild = R"(<grupo_datos seq="ANNO_ACADEMICO"><dato nombre_dato="C_ANNO">2023-24</dato></grupo_datos>)");

}  // namespace outbound_test
