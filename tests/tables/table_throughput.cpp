// Rows per second of appending to and reading a working table in physical order:
// table_throughput [rows]. Registered with a small count so that it keeps working.
#include "tables/working_tables.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tables;

int main(int argc, char** argv)
{
    // Without an argument it uses two million rows; atol gives 0 for text that is not a number.
    const long rows = argc > 1 ? std::atol(argv[1]) : 2000000;
    const auto dir = std::filesystem::temp_directory_path() / ("tables-throughput-" + std::to_string(std::rand()));
    std::filesystem::create_directory(dir);
    WorkingTables store(dir, 1252);
    const TableSchema& schema = schema::asigt();  // 13 fields, 108-byte rows
    store.recreate(schema);
    using Clock = std::chrono::steady_clock;

    const auto appendStart = Clock::now();
    {
        DbfTable t = store.open(schema.name, OpenMode::Exclusive);
        // Field indexes are looked up once, outside the loop, so the timed rows pay only for
        // setting values.
        const int casig = t.fieldIndex("CASIG"), cgrup = t.fieldIndex("CGRUP"), nivel = t.fieldIndex("NIVEL"),
                  horas = t.fieldIndex("HORAS"), clave = t.fieldIndex("CLAVE"), curso = t.fieldIndex("CLAVECURSO");
        for (long i = 0; i < rows; ++i) {
            t.beginAppend();
            t.setText(casig, "MAT");
            t.setText(cgrup, "1A");
            t.setText(nivel, "ESO");
            t.setFloat(horas, 4.5);
            t.setText(clave, "1234567");
            t.setText(curso, "7654321");
            t.post();
        }
        // The table is closed inside the timed block, so closing counts toward append time.
        t.close();
    }
    const double appendSeconds = std::chrono::duration<double>(Clock::now() - appendStart).count();

    const auto readStart = Clock::now();
    std::size_t checksum = 0;
    {
        DbfTable t = store.open(schema.name, OpenMode::Shared);
        const int casig = t.fieldIndex("CASIG"), cgrup = t.fieldIndex("CGRUP"), clave = t.fieldIndex("CLAVE");
        // Reads in physical order from first() until atEnd().
        for (t.first(); !t.atEnd(); t.next()) checksum += t.text(casig).size() + t.text(cgrup).size() + t.text(clave).size();
    }
    const double readSeconds = std::chrono::duration<double>(Clock::now() - readStart).count();
    // The folder is removed only after both timings.
    std::filesystem::remove_all(dir);

    std::printf("rows: %ld\nappend: %.0f rows/s (6 fields set per row)\nread: %.0f rows/s (3 fields read per row)\n", rows,
                rows / appendSeconds, rows / readSeconds);
    // The check expects each row to give back "MAT", "1A" and "1234567", which is 3 + 2 + 7 = 12
    // characters. So 2000 rows must sum to 24000, and any other total exits 1 and fails the
    // registered test.
    return checksum == static_cast<std::size_t>(rows) * (3 + 2 + 7) ? 0 : 1;
}
