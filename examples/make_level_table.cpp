// Writes a level table (the course key, level and study of every course) from a UTF-8 CSV file,
// as the installation places it beside the converter: a level 7 dBase table in Windows-1252.
#include "exchange/ansi_text.h"
#include "text/conversion_error.h"
#include "dbf/dbf_table.h"
#include "dbf/field.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct LevelRow {
    std::int64_t courseKey = 0;
    std::string level;  // UTF-8
    std::string study;  // UTF-8
};

[[noreturn]] void fail(const std::string& text)
{
    throw text::ConversionError(text);
}

// One row a line: key,level,study. The study is the rest of the line, so it may hold commas.
// The first line names the fields; blank lines are skipped.
std::vector<LevelRow> readCsv(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail("No se puede leer " + file.string());
    std::vector<LevelRow> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty())
            continue;
        const auto first = line.find(',');
        const auto second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second == std::string::npos)
            fail(file.string() + ", línea " + std::to_string(number) + ": faltan campos");
        LevelRow row;
        const char* begin = line.data();
        const auto [end, error] = std::from_chars(begin, begin + first, row.courseKey);
        if (error != std::errc() || end != begin + first)
            fail(file.string() + ", línea " + std::to_string(number) + ": '" + line.substr(0, first)
                 + "' no es un valor entero válido");
        row.level = line.substr(first + 1, second - first - 1);
        row.study = line.substr(second + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeLevelTable(const std::filesystem::path& file, const std::vector<LevelRow>& rows)
{
    constexpr int kAnsiCodePage = 1252;
    std::string name = file.stem().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    const tables::TableSchema schema{name,
                                     {{"X_OFERTAMATRIG", tables::FieldType::Integer, 0},
                                      {"NIVEL_ABREV", tables::FieldType::Character, 10},
                                      {"ESTUDIO", tables::FieldType::Character, 80}},
                                     {}};
    tables::CreateOptions options;
    options.level = tables::DbaseLevel::Level7;
    options.ansiCodePage = kAnsiCodePage;
    options.lastUpdate = std::tuple{2024, 9, 2};  // a fixed date keeps the built file the same every time
    tables::DbfTable::create(file, schema, options);

    const text::AnsiCodePage ansi(kAnsiCodePage);
    auto table = tables::DbfTable::open(file, tables::OpenMode::Exclusive, kAnsiCodePage);
    const int key = table.fieldIndex("X_OFERTAMATRIG");
    const int level = table.fieldIndex("NIVEL_ABREV");
    const int study = table.fieldIndex("ESTUDIO");
    for (const auto& row : rows) {
        table.beginAppend();
        table.setInteger(key, row.courseKey);
        table.setText(level, ansi.fromUtf8(row.level));
        table.setText(study, ansi.fromUtf8(row.study));
        table.post();
    }
    table.close();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "uso: make_level_table TABLA.csv NIVELEX.DBF\n";
        return 2;
    }
    try {
        writeLevelTable(argv[2], readCsv(argv[1]));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
