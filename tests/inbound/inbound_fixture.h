// Small fixtures for inbound tests: a temporary folder, inline exchange documents, level tables and
// the rows of a working table as text.
#pragma once

#include "test_files.h"

#include "exchange/ansi_text.h"
#include "inbound/inbound_conversion.h"
#include "profiles/profile.h"
#include "dbf/dbf_table.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace inbound_test {

using test_files::readFile;
using test_files::TempDir;
using test_files::writeFile;

using Values = std::vector<std::string>;  // the dato of one record, UTF-8

struct Group {
    std::string seq;
    std::vector<Values> records;
};

// An exchange document (UTF-8) holding the groups in order.
std::string exchangeXml(const std::vector<Group>& groups);

struct LevelRow {
    int key;
    std::string level;  // NIVEL_ABREV
    std::string study;  // ESTUDIO
};
// A level 7 level table written by the project's engine.
void writeLevelTable(const std::filesystem::path& file, const std::vector<LevelRow>& rows);

// The rows of a table, the named fields read as text.
std::vector<Values> readRows(const std::filesystem::path& table, const std::vector<std::string>& fields);

// Every file of a folder (not its subfolders) with its bytes, to prove nothing changed.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

class ScriptedChooser : public inbound::TemplateChooser {
public:
    explicit ScriptedChooser(std::string code) : code_(std::move(code)) {}
    std::string chooseTemplate(const inbound::TimeTemplates&) override
    {
        ++calls;
        return code_;
    }
    int calls = 0;

private:
    std::string code_;
};

// A working directory, a level table and a document in a temporary folder, run through runInbound.
class InboundScene {
public:
    InboundScene();
    const std::filesystem::path& htemp() const { return htemp_; }
    const std::filesystem::path& levelTable() const { return levelTable_; }
    const std::filesystem::path& document() const { return document_; }
    void writeDocument(const std::vector<Group>& groups) { writeFile(document_, exchangeXml(groups)); }
    inbound::InboundRequest request();
    inbound::InboundResult run() { return inbound::runInbound(request()); }
    std::vector<Values> rows(const std::string& table, const std::vector<std::string>& fields) const;

    const profiles::Profile* profile = &profiles::rayuela();
    ScriptedChooser chooser{"J1"};

private:
    TempDir dir_;
    std::filesystem::path htemp_;
    std::filesystem::path levelTable_;
    std::filesystem::path document_;
};

const text::AnsiCodePage& cp1252();

}  // namespace inbound_test
