// Builders for the outbound tests: tables through our own engine, documents as plain files.
#include "school_fixture.h"

#include "tables/working_tables.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace outbound_test {

TempDir::TempDir()
{
    // Within one process the atomic counter keeps names distinct, even across threads, and the
    // random number keeps separate processes apart.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("outbound-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The error_code overload of remove_all keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const tables::TableSchema& solucSchema()
{
    using tables::FieldType;
    // Character fields carry a width of 4 or 12, and the two integer fields carry none.
    static const tables::TableSchema schema{"SOLUC",
                                            {{"PROF", FieldType::Character, 4},
                                             {"DIA", FieldType::Integer},
                                             {"HORA", FieldType::Integer},
                                             {"ASIG", FieldType::Character, 4},
                                             {"CODGRUPO", FieldType::Character, 4},
                                             {"TAREA", FieldType::Character, 12},
                                             {"AULA", FieldType::Character, 4}},
                                            {}};
    return schema;
}

namespace {

Row entry(const char* prof, const char* dia, const char* hora, const char* asig, const char* grupo,
          const char* tarea, const char* aula)
{
    return {{"PROF", prof}, {"DIA", dia}, {"HORA", hora}, {"ASIG", asig}, {"CODGRUPO", grupo}, {"TAREA", tarea},
            {"AULA", aula}};
}

Row slot(const char* diho, const char* dia, const char* coddiho, const char* desde, const char* hasta)
{
    return {{"DIHO", diho}, {"DIA", dia}, {"CODDIHO", coddiho}, {"HORADESDE", desde}, {"HORAHASTA", hasta}};
}

Row assignment(const char* casig, const char* cgrup, const char* clave, const char* claveCurso)
{
    return {{"CASIG", casig}, {"CGRUP", cgrup}, {"CLAVE", clave}, {"CLAVECURSO", claveCurso}};
}

}  // namespace

School sampleSchool()
{
    School s;
    s.proft = {
        {{"ABREV", "ANA"}, {"NOMBRE", "Ana"}, {"X_EMPLEADO", "E1"}, {"F_TOMAPOS", "01/09/2020"}},
        {{"ABREV", "BEA"}, {"NOMBRE", "Beatriz"}, {"X_EMPLEADO", "E2"}},
        {{"ABREV", "CRU"}, {"NOMBRE", "Cruz"}, {"X_EMPLEADO", "E3"}, {"F_TOMAPOS", "F3"}},
        {{"ABREV", "O'B"}, {"NOMBRE", "O'Brien"}, {"X_EMPLEADO", "E&4<"}, {"F_TOMAPOS", "F4"}},
    };
    // Lowercase "ana" and " ANA" with a leading space are kept apart from "ANA". DIA "0" rows,
    // HORA "10", "ZZZ" with no ASIGT row, a tab as AULA and the values with & and < cover the edge
    // cases.
    s.soluc = {
        entry("ANA", "1", "1", "MAT", "1A", "", "A1"),
        entry("CRU", "0", "0", "MAT", "1A", "", ""),
        entry("ANA", "0", "3", "MAT", "1A", "", "A1"),
        entry("ANA", "2", "5", "LEN", "1B", "", ""),
        entry("O'B", "1", "10", "GUA", "1A", "", "\t"),
        entry("ANA", "3", "1", "MAT", "1A", " T7", "B2"),
        entry("CRU", "0", "4", "LEN", "1A", "", ""),
        entry("ana", "1", "1", "MAT", "1A", "", ""),
        entry("O'B", "2", "5", "A&<", "G<", "T&", "R<>"),
        entry(" ANA", "1", "1", "MAT", "1A", "", ""),
        entry("O'B", "2", "6", "ZZZ", "1A", "", "C3"),
    };
    // MAT/1A appears twice (M1, then MX), so the first row is the one expected to be used.
    s.asigt = {
        assignment("MAT", "1A", "M1", "C1"),
        assignment("MAT", "1A", "MX", "CX"),
        assignment("GUA", "1A", "G1", "C1"),
        assignment("A&<", "G<", "K&1", "C&2"),
        assignment("LEN", "1A", "L1", "C1"),
    };
    s.asignomt = {
        {{"COD", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}},
        {{"COD", "LEN"}, {"NOMBRE", "Lengua"}},
        {{"COD", "LEN"}, {"NOMBRE", "Lengua bis"}, {"CODTAREA", "99"}},
        {{"COD", "GUA"}, {"NOMBRE", "Guardia"}, {"CODTAREA", "GUARD"}},
    };
    // DIHO "25" appears twice, the second time with DIA "X". Slot "26" has no end time, and "9:5"
    // is not in the usual HH:MM form.
    s.diashorast = {
        slot("11", "1", "T11", "08:30", "09:25"),
        slot("25", "2", "T25", "10:00", "10:55"),
        slot("25", "X", "TX", "11:00", "11:55"),
        slot("99", "9", "T99", "9:5", "9:5"),
        slot("110", "1", "T110", "13:05", "14:00"),
        slot("26", "2", "T26", "8:30", ""),
    };
    s.grupost = {
        {{"ABREV", "1A"}, {"CLAVE", "U1A"}},
        {{"ABREV", "1A"}, {"CLAVE", "UDUP"}},
        {{"ABREV", "G<"}, {"CLAVE", "U&"}},
    };
    s.periodos = {
        {{"CJORNADA", "J1"}, {"FECINI", "01/09/2023"}, {"FECFIN", "30/06/2024"}},
        {{"CJORNADA", "J2"}, {"FECINI", "X"}, {"FECFIN", "Y"}},
    };
    return s;
}

// The table is created first and then opened exclusively. Each row is appended, its fields are set
// by name, and then it is posted.
void writeTable(const std::filesystem::path& file, const tables::TableSchema& schema, const std::vector<Row>& rows,
                tables::DbaseLevel level)
{
    tables::CreateOptions options;
    options.level = level;
    tables::DbfTable::create(file, schema, options);
    tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Exclusive);
    for (const Row& row : rows) {
        table.beginAppend();
        for (const auto& [name, value] : row) {
            const int field = table.fieldIndex(name);
            // The field's type is looked up in schema.fields by the index that fieldIndex returns,
            // so that index must follow the schema's field order.
            const auto type = schema.fields[static_cast<std::size_t>(field)].type;
            // An empty value in an integer field goes through setText, because std::stoll would
            // throw std::invalid_argument on an empty string.
            if (type == tables::FieldType::Integer && !value.empty())
                table.setInteger(field, std::stoll(value));
            else
                table.setText(field, value);
        }
        table.post();
    }
    table.close();
}

void writeWorkingTables(const std::filesystem::path& dir, const School& school, bool withPeriodos)
{
    namespace schema = tables::schema;
    writeTable(dir / "PROFT.DBF", schema::proft(), school.proft);
    writeTable(dir / "ASIGT.DBF", schema::asigt(), school.asigt);
    writeTable(dir / "ASIGNOMT.DBF", schema::asignomt(), school.asignomt);
    writeTable(dir / "DIASHORAST.DBF", schema::diashorast(), school.diashorast);
    writeTable(dir / "GRUPOST.DBF", schema::grupost(), school.grupost);
    // AULAT and CURSOST are written with no rows, as structure only.
    writeTable(dir / "AULAT.DBF", schema::aulat(), {});
    writeTable(dir / "CURSOST.DBF", schema::cursost(), {});
    writeTable(dir / "SOLUC.DBF", solucSchema(), school.soluc);
    // Leaving out PERIODOS.DBF lets a test reach the run's missing-table case.
    if (withPeriodos)
        writeTable(dir / "PERIODOS.DBF", schema::periodos(), school.periodos);
}

std::string solucAsLines(const School& school)
{
    std::string text;
    for (const Row& row : school.soluc) {
        // Values follow solucSchema()'s field order, not the row's. A field missing from the row
        // is written empty, and a name repeated in the row takes its last value.
        for (const auto& field : solucSchema().fields) {
            std::string value;
            for (const auto& [name, v] : row)
                if (name == field.name)
                    value = v;
            // The separator goes before every field except the first, found by comparing
            // addresses. The first sample row becomes "ANA|1|1|MAT|1A||A1".
            if (&field != &solucSchema().fields.front())
                text += '|';
            text += value;
        }
        text += '\n';
    }
    return text;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing fails when the file could not be opened or written, and then a runtime_error names
    // the file.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, not an error.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string servicioElement(const std::string& bytes)
{
    // The text runs from the first "<SERVICIO" to the last "</SERVICIO>", closing tag included. A
    // closing tag before the opening one gives an empty string.
    const auto start = bytes.find("<SERVICIO");
    const auto end = bytes.rfind("</SERVICIO>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return {};
    return bytes.substr(start, end + std::string("</SERVICIO>").size() - start);
}

int runCommand(const std::string& commandLine)
{
    const int status = std::system(commandLine.c_str());
    // A normal exit gives its exit code, and an end by signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool wellFormedForXmllint(const std::filesystem::path& file, std::string* diagnostics)
{
    const std::filesystem::path log = file.string() + ".xmllint";
    const int status = runCommand("xmllint --noout '" + file.string() + "' 2>'" + log.string() + "'");
    if (diagnostics)
        *diagnostics = readFile(log);
    std::filesystem::remove(log);
    return status == 0;
}

std::string exchangeDocument(const std::string& firstChild)
{
    // After firstChild the document always holds a fixed MATERIAS group with two dato values.
    return "<SERVICIO modulo=\"EXPORTACION\" tipo=\"E\"><BLOQUE_DATOS>" + firstChild +
           "<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato><dato>2</dato></grupo_datos></grupo_datos>"
           "</BLOQUE_DATOS></SERVICIO>";
}

}  // namespace outbound_test
