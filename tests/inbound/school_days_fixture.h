// A fixture for the school-days step: a temporary working directory, an exchange document built from
// records, a scripted template chooser, and the step's tables read back as UTF-8 rows.
#pragma once

#include "exchange/exchange_document.h"
#include "inbound/inbound_run.h"
#include "profiles/profile.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace schooldays_test {

using Records = std::vector<std::vector<std::string>>;  // the dato values of each record, UTF-8
using Rows = std::vector<std::vector<std::string>>;     // every field of each row, UTF-8

struct ScriptedChooser : inbound::TemplateChooser {
    std::string answer;  // UTF-8, as a person gives it
    std::vector<inbound::TimeTemplates> asked;
    std::string chooseTemplate(const inbound::TimeTemplates& offered) override
    {
        asked.push_back(offered);
        return answer;
    }
};

class SchoolDaysTest : public ::testing::Test {
protected:
    SchoolDaysTest() { reset(); }
    ~SchoolDaysTest() override { removeRoot(); }

    // A fresh working directory, chooser and report.
    void reset()
    {
        run_.reset();
        document_.reset();
        tables_.reset();
        removeRoot();
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("school_days_" + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "HTEMP");
        tables_ = std::make_unique<tables::WorkingTables>(root_ / "HTEMP", 1252);
        chooser_ = {};
        report_ = {};
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dir() const { return root_ / "HTEMP"; }
    std::filesystem::path documentPath() const { return root_ / "documento.xml"; }

    // An exchange document with the two groups the step reads; a group without records is left out.
    static std::string document(const Records& templates, const Records& slots)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO><BLOQUE_DATOS>";
        for (const auto& [seq, records] : {std::pair{"JORNADAS_ESCOLARES", &templates},
                                           std::pair{"TRAMOS_HORARIOS", &slots}}) {
            if (records->empty())
                continue;
            xml += std::string("<grupo_datos seq=\"") + seq + "\">";
            for (const auto& record : *records) {
                xml += "<grupo_datos>";
                for (const auto& value : record)
                    xml += "<dato>" + value + "</dato>";
                xml += "</grupo_datos>";
            }
            xml += "</grupo_datos>";
        }
        return xml + "</BLOQUE_DATOS></SERVICIO>\n";
    }

    // Writes the document, loads it and runs the step on the working directory.
    void run(const std::string& xml)
    {
        std::ofstream(documentPath(), std::ios::binary) << xml;
        document_.emplace(exchange::ExchangeDocument::load(documentPath(), codePage_));
        ASSERT_TRUE(document_->loaded()) << document_->loadProblem();
        run_ = std::make_unique<inbound::InboundRun>(*document_, *tables_, root_ / "NIVELEX.DBF",
                                                     profiles::rayuela(), chooser_, report_);
        run_->ImportSchoolDays();
    }

    // Every row in physical order, every field as text, UTF-8.
    Rows read(std::string_view table) const
    {
        tables::DbfTable dbf = tables_->open(table, tables::OpenMode::Shared);
        const std::size_t fields = fieldCount(dbf);
        Rows rows;
        for (dbf.first(); !dbf.atEnd(); dbf.next()) {
            std::vector<std::string> row;
            for (std::size_t f = 0; f < fields; ++f)
                row.push_back(codePage_.toUtf8(dbf.text(static_cast<int>(f))));
            rows.push_back(row);
        }
        dbf.close();
        return rows;
    }


    void writeFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(dir() / name, std::ios::binary) << content;
    }

    void makeTable(const std::string& name, std::vector<tables::FieldDef> fields) const
    {
        tables::DbfTable::create(dir() / (name + ".DBF"), {name, std::move(fields), {}});
    }

    text::AnsiCodePage codePage_{1252};
    std::unique_ptr<tables::WorkingTables> tables_;
    std::optional<exchange::ExchangeDocument> document_;
    ScriptedChooser chooser_;
    inbound::InboundReport report_;
    std::unique_ptr<inbound::InboundRun> run_;

private:
    static std::size_t fieldCount(const tables::DbfTable& dbf)
    {
        std::size_t count = 0;
        for (const char* name : {"DIHO", "CODDIHO", "DIA", "TEXTODIA", "HORA", "TEXTOHOR", "HORADESDE", "HORAHASTA",
                                 "MINUTOS", "ORDEN", "CJORNADA", "JORNADA", "FECINI", "FECFIN"})
            count += dbf.hasField(name) ? 1 : 0;
        return count;
    }

    void removeRoot()
    {
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }

    std::filesystem::path root_;
};

}  // namespace schooldays_test
