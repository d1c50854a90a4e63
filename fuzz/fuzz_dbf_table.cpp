// Any bytes as a dBase table and its production index (the input split at "MDXSPLIT"): opened and read
// as the runs read SOLUC and the level table (every field of every row, filter, count, locate, each
// index order), and appended to as the steps append, which rebuilds the index.
#include "fuzz_support.h"
#include "text/conversion_error.h"
#include "dbf/dbf_table.h"
#include "dbf/detail/mdx_index.h"
#include "dbf/native_file.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kSplit = "MDXSPLIT";
// Bound the time per input, not what is checked: every row's fields go through the same decoders.
constexpr std::size_t kRowsRead = 100;
constexpr std::size_t kRowsReadAsNumbers = 3;  // a refused number costs an exception

void readAll(tables::DbfTable& table, int fields)
{
    std::size_t rows = 0;
    for (table.first(); !table.atEnd() && rows < kRowsRead; table.next(), ++rows) {
        for (int f = 0; f < fields; ++f) {
            table.text(f);
            if (rows >= kRowsReadAsNumbers)
                continue;
            try {
                table.integer(f);
            } catch (const text::ConversionError&) {
            }
        }
    }
}

int fieldCount(tables::DbfTable& table)
{
    int n = 0;
    for (const char* name : {"PROF", "ASIG", "GRUPO", "AULA", "DIA", "HORA", "X_OFERTAMATRIG", "NIVEL_ABREV"})
        table.hasField(name);
    // Field numbers are found by asking for each until one is missing.
    while (n < 300) {
        try {
            table.text(n);
        } catch (const text::ConversionError&) {
            break;
        } catch (const std::out_of_range&) {
            break;
        }
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSplit);
    const std::string_view dbf = input.substr(0, split);
    const auto table = fuzz::writeScratch("T.DBF", reinterpret_cast<const std::uint8_t*>(dbf.data()), dbf.size());
    const auto index = fuzz::scratchFolder() / "T.MDX";
    std::error_code ignored;
    std::filesystem::remove(index, ignored);
    if (split != std::string_view::npos) {
        const std::string_view mdx = input.substr(split + kSplit.size());
        fuzz::writeScratch("T.MDX", reinterpret_cast<const std::uint8_t*>(mdx.data()), mdx.size());
    }
    const int codePages[] = {1252, 1250, 1251, 1253};
    const int codePage = codePages[size == 0 ? 0 : data[size - 1] % 4];

    try {
        tables::DbfTable t = tables::DbfTable::open(table, tables::OpenMode::Shared, codePage);
        const int fields = fieldCount(t);
        readAll(t, fields);
        t.count();
        if (fields > 0) {
            t.first();
            const std::string first = t.atEnd() ? std::string() : t.text(0);
            t.setFilter(std::pair{0, first});
            readAll(t, fields);
            t.count();
            t.setFilter(std::nullopt);
            for (int f = 0; f < fields; ++f) t.locate(f, 1);
        }
        // Every tag the index file names, as the outbound run reads DIASHORAST2 by ORDEN.
        tables::NativeFile mdxFile(index, tables::NativeFile::Mode::Read);
        if (mdxFile.isOpen()) {
            std::vector<std::string> tags;
            try {
                for (const auto& tag : tables::readMdx(mdxFile, "T.MDX").tags) tags.push_back(tag.name);
            } catch (const text::ConversionError&) {
            }
            mdxFile.close();
            for (const auto& tag : tags) {
                try {
                    t.setIndexOrder(tag);
                    readAll(t, fields);
                } catch (const text::ConversionError&) {
                }
            }
        }
        t.close();
    } catch (const text::ConversionError&) {
        // A damaged table is refused with a message naming it: what must happen.
    }

    // Appending, as a step appends to the tables it builds, then reading back what it wrote.
    if (size > 0 && (data[0] & 1) != 0) {
        try {
            tables::DbfTable t = tables::DbfTable::open(table, tables::OpenMode::Exclusive, codePage);
            const int fields = fieldCount(t);
            t.beginAppend();
            for (int f = 0; f < fields; ++f) {
                try {
                    t.setText(f, "12");
                } catch (const text::ConversionError&) {
                }
            }
            t.post();
            t.close();
            tables::DbfTable back = tables::DbfTable::open(table, tables::OpenMode::Shared, codePage);
            readAll(back, fields);
        } catch (const text::ConversionError&) {
        }
    }
    return 0;
}
