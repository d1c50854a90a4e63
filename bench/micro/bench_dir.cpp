// Scratch folders and generated SOLUC rows for the micro benchmarks.
#include "bench/micro/bench_dir.h"

#include "dbf/dbf_table.h"

#include <atomic>
#include <unistd.h>

namespace bench {

// The name joins the process id with a per-process atomic serial, so several ScratchDirs in one
// process, and benchmark processes running side by side, get different folders.
ScratchDir::ScratchDir()
{
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tessaro-micro-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
}

// Errors from removal go into ec and are dropped, so the destructor never throws.
ScratchDir::~ScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

tables::TableSchema solucSchema()
{
    using tables::FieldType;
    return {"SOLUC",
            {{"PROF", FieldType::Character, 4},
             {"DIA", FieldType::Numeric, 2},
             {"HORA", FieldType::Numeric, 2},
             {"ASIG", FieldType::Character, 4},
             {"CODGRUPO", FieldType::Character, 4},
             {"TAREA", FieldType::Character, 12},
             {"AULA", FieldType::Character, 4}},
            {}};
}

// Writes four base-28 digits, least significant first; sizeof minus one leaves out the terminating
// null. 0 gives "AAAA" and 28 gives "ABAA". Only four digits are kept, so n and n + 28^4 give the
// same text.
std::string teacherAbbreviation(std::size_t n)
{
    // Windows-1252: \xC1 is an accented capital A, \xD1 an N with tilde.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC1\xD1";
    constexpr std::size_t base = sizeof(letters) - 1;
    std::string text;
    for (int i = 0; i < 4; ++i, n /= base)
        text += letters[n % base];
    return text;
}

// Each code fits its C(4) field: "M299", "G499" and "A89" are the longest. Every tenth row gets
// TAREA "GUARDIA".
void writeSoluc(const std::filesystem::path& file, std::size_t rows)
{
    tables::DbfTable::create(file, solucSchema());
    tables::DbfTable table = tables::DbfTable::open(file, tables::OpenMode::Exclusive);
    for (std::size_t r = 0; r < rows; ++r) {
        table.beginAppend();
        table.setText(0, teacherAbbreviation(r / 40));
        table.setInteger(1, static_cast<std::int64_t>(r % 6));
        table.setInteger(2, static_cast<std::int64_t>(r % 7 + 1));
        table.setText(3, "M" + std::to_string(r % 300));
        table.setText(4, "G" + std::to_string(r % 500));
        table.setText(5, r % 10 == 0 ? "GUARDIA" : "");
        table.setText(6, "A" + std::to_string(r % 90));
        table.post();
    }
    table.close();
}

}  // namespace bench
