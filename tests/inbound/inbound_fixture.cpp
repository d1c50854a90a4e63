// The fixtures of inbound_fixture.h.
#include "inbound_fixture.h"

#include "dbf/field.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace inbound_test {

namespace {

// Only &, < and > are replaced, which covers dato element text.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// Builds one outer grupo_datos per group, carrying its seq. Inside it, each record is a nested
// grupo_datos whose values become dato elements in order.
std::string exchangeXml(const std::vector<Group>& groups)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO>\n<BLOQUE_DATOS>\n";
    for (const auto& group : groups) {
        xml += "<grupo_datos seq=\"" + group.seq + "\">\n";
        for (const auto& record : group.records) {
            xml += " <grupo_datos>";
            for (const auto& value : record)
                xml += "<dato>" + escaped(value) + "</dato>";
            xml += "</grupo_datos>\n";
        }
        xml += "</grupo_datos>\n";
    }
    return xml + "</BLOQUE_DATOS>\n</SERVICIO>\n";
}

void writeLevelTable(const std::filesystem::path& file, const std::vector<LevelRow>& rows)
{
    // Creates a dBASE level 7 NIVELEX table with three fields: an integer key and two character
    // fields of widths 10 and 60.
    const tables::TableSchema schema{"NIVELEX",
                                     {{"X_OFERTAMATRIG", tables::FieldType::Integer},
                                      {"NIVEL_ABREV", tables::FieldType::Character, 10},
                                      {"ESTUDIO", tables::FieldType::Character, 60}},
                                     {}};
    tables::CreateOptions options;
    options.level = tables::DbaseLevel::Level7;
    tables::DbfTable::create(file, schema, options);
    // The table is reopened exclusively to append. Each row is begun, filled with UTF-8 texts
    // converted to cp1252, and posted.
    auto table = tables::DbfTable::open(file, tables::OpenMode::Exclusive);
    for (const auto& row : rows) {
        table.beginAppend();
        table.setInteger(table.fieldIndex("X_OFERTAMATRIG"), row.key);
        table.setText(table.fieldIndex("NIVEL_ABREV"), cp1252().fromUtf8(row.level));
        table.setText(table.fieldIndex("ESTUDIO"), cp1252().fromUtf8(row.study));
        table.post();
    }
    table.close();
}

std::vector<Values> readRows(const std::filesystem::path& file, const std::vector<std::string>& fields)
{
    // Opened shared, so it can be read while another handle is open. Field indexes are looked up
    // once, and rows come in table order from first until atEnd.
    auto table = tables::DbfTable::open(file, tables::OpenMode::Shared);
    std::vector<int> indexes;
    for (const auto& field : fields)
        indexes.push_back(table.fieldIndex(field));
    std::vector<Values> rows;
    for (table.first(); !table.atEnd(); table.next()) {
        Values row;
        for (int index : indexes)
            row.push_back(cp1252().toUtf8(table.text(index)));
        rows.push_back(std::move(row));
    }
    table.close();
    return rows;
}

std::map<std::string, std::string> snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    // Only regular files directly in the folder are taken; subfolders are skipped. The map is
    // keyed and sorted by file name, so two snapshots compare regardless of directory order.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// Each scene makes its HTEMP folder and writes an empty level table. The document path is only set
// here; tests write the document themselves.
InboundScene::InboundScene()
    : htemp_(dir_ / "HTEMP"), levelTable_(dir_ / "NIVELEX.DBF"), document_(dir_ / "centro.xml")
{
    std::filesystem::create_directories(htemp_);
    writeLevelTable(levelTable_, {});
}

inbound::InboundRequest InboundScene::request()
{
    inbound::InboundRequest request;
    request.document = document_;
    request.workingDirectory = htemp_;
    request.levelTable = levelTable_;
    request.profile = profile;
    // The request points at the scene's own chooser, so it can only be used while the scene lives.
    request.chooser = &chooser;
    request.codePage = &cp1252();
    return request;
}

std::vector<Values> InboundScene::rows(const std::string& table, const std::vector<std::string>& fields) const
{
    // The table name gets ".DBF" appended and is read from HTEMP.
    return readRows(htemp_ / (table + ".DBF"), fields);
}

// A single shared cp1252 page for every fixture in inbound_test, built on first use.
const text::AnsiCodePage& cp1252()
{
    static const text::AnsiCodePage cp(1252);
    return cp;
}

}  // namespace inbound_test
