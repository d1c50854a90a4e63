// Appending rows through one row buffer, writing them in large blocks, and keeping the header and
// the production index right when the table is closed.
#include "dbf/detail/dbf_format.h"
#include "dbf/dbf_table.h"
#include "dbf/detail/dbf_table_impl.h"
#include "dbf/file_names.h"
#include "dbf/table_errors.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tables {
namespace {

// Rows gather in memory until they reach 256 KiB, and then go to disk in a single write.
constexpr std::size_t kPendingBytes = 256 * 1024;

// The encodings an 'N' index tag may key on: numbers held as text, or as binary integers, doubles
// or currency.
bool isNumeric(FieldEncoding e)
{
    switch (e) {
    case FieldEncoding::Number: case FieldEncoding::Long7: case FieldEncoding::Double7:
    case FieldEncoding::FoxInteger: case FieldEncoding::FoxDouble: case FieldEncoding::FoxCurrency:
        return true;
    default:
        return false;
    }
}

// The table name upper-cased in ASCII only, the form buildMdx is given.
std::string upperStem(const std::filesystem::path& p)
{
    std::string s = p.stem().string();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// ---- Impl: writing ----

void DbfTable::Impl::flushPending()
{
    // pending holds only whole rows, in order, and they follow the onDisk rows already written.
    if (pending.empty()) return;
    // The 64-bit product keeps a large row count times the row length from wrapping.
    const std::uint64_t at = layout.headerLength + std::uint64_t{onDisk} * layout.recordLength;
    if (!file.writeAt(at, pending.data(), pending.size())) throw errors::cannotWrite(name, file.lastError());
    // onDisk advances only after a successful write; on failure both it and pending are left as
    // they were.
    onDisk += static_cast<std::uint32_t>(pending.size() / layout.recordLength);
    pending.clear();
}

void DbfTable::Impl::finishWrites(const Date& date)
{
    // Every posted row must be on disk before the end mark and the record count are written after
    // them.
    flushPending();
    const char endMark = dbf::kEndOfFile;
    const std::uint64_t end = layout.headerLength + std::uint64_t{layout.recordCount} * layout.recordLength;
    char header[8] = {};
    // putDateAndCount fills this buffer as if it were the start of the header; only bytes 1 to 7,
    // the date and record count, are written back, leaving the version byte alone.
    putDateAndCount(header, date, layout.recordCount);
    layout.lastUpdate = date;
    if (!file.writeAt(end, &endMark, 1) || !file.writeAt(1, header + 1, 7))
        throw errors::cannotWrite(name, file.lastError());
    // The index is rebuilt last, once the header count it must agree with is on disk.
    rebuildIndex(date);
}

// Looks for the .MDX beside the table in any letter case; nullopt when there is none.
std::optional<std::filesystem::path> DbfTable::Impl::indexFile() const
{
    std::filesystem::path mdx = path;
    mdx.replace_extension(".MDX");
    return findIgnoringCase(mdx);
}

MdxInfo DbfTable::Impl::loadIndexInfo(NativeFile& mdxFile) const { return readMdx(mdxFile, name); }

void DbfTable::Impl::rebuildIndex(const Date& date)
{
    if (!layout.productionIndex) return;
    const auto mdxPath = indexFile();
    if (!mdxPath) {
        // Readers refuse a table whose header promises an index that is not there.
        const char none = 0;
        // Clearing the flag on disk and in the layout keeps the two in agreement.
        if (!file.writeAt(dbf::kOffsetProductionIndex, &none, 1)) throw errors::cannotWrite(name, file.lastError());
        layout.productionIndex = false;
        return;
    }
    // Filled inside the block below, whose reader is closed before the same file is reopened for
    // writing.
    MdxInfo info;
    {
        NativeFile in(*mdxPath, NativeFile::Mode::Read);
        if (!in.isOpen()) throw errors::cannotRead(errors::displayName(*mdxPath));
        info = loadIndexInfo(in);
    }
    std::vector<MdxTagContent> tags;
    for (const MdxTagInfo& tag : info.tags) {
        const auto f = std::find_if(layout.fields.begin(), layout.fields.end(),
                                    [&](const FieldLayout& fl) { return text::equalIgnoringAsciiCase(fl.name, tag.expression); });
        // A tag can be rebuilt only when it is keyed 'N' on a numeric field named exactly by its
        // expression; any other tag stops with indexNotMaintainable, the same test beginAppend
        // makes early.
        if (tag.keyType != 'N' || f == layout.fields.end() || !isNumeric(f->encoding)) throw errors::indexNotMaintainable(name);
        MdxTagContent content{tag.name, f->name, {}};
        // Every row, old and new, goes into the rebuilt tag, not just the appended ones.
        content.entries.reserve(layout.recordCount);
        for (std::uint32_t i = 0; i < layout.recordCount; ++i) {
            const char* r = row(i);
            const std::string number = decodeNumberText({r + f->offset, static_cast<std::size_t>(f->width)}, *f);
            // Record numbers start at 1; a value that does not parse gets the zero key, which
            // bcdFromNumberText("") returns.
            content.entries.emplace_back(bcdFromNumberText(number).value_or(*bcdFromNumberText("")), i + 1);
        }
        tags.push_back(std::move(content));
    }
    const std::vector<char> bytes =
        buildMdx(std::move(tags), {upperStem(path), layout.driverId, info.created, date});
    // The new content replaces the old file whole, truncating it first.
    NativeFile out(*mdxPath, NativeFile::Mode::CreateTruncate);
    if (!out.isOpen() || !out.writeAt(0, bytes.data(), bytes.size()))
        throw errors::cannotWrite(errors::displayName(*mdxPath), out.lastError());
}

// ---- DbfTable: appending ----

void DbfTable::beginAppend()
{
    Impl& d = *impl_;
    d.requireOpen();
    if (!d.writable) throw errors::readOnly(d.name);
    // Only the first append to an unchanged table checks the tags; once a row is posted the table
    // is dirty and the check is skipped. A flagged table with no .MDX passes, and rebuildIndex
    // clears its flag.
    if (d.layout.productionIndex && !d.dirty) {  // find out now, not at close, that the index cannot follow
        if (const auto mdxPath = d.indexFile()) {
            NativeFile in(*mdxPath, NativeFile::Mode::Read);
            if (!in.isOpen()) throw errors::cannotRead(errors::displayName(*mdxPath));
            for (const MdxTagInfo& tag : d.loadIndexInfo(in).tags) {
                const bool ok = tag.keyType == 'N' && std::any_of(d.layout.fields.begin(), d.layout.fields.end(), [&](const FieldLayout& f) {
                    return text::equalIgnoringAsciiCase(f.name, tag.expression) && isNumeric(f.encoding);
                });
                if (!ok) throw errors::indexNotMaintainable(d.name);
            }
        }
    }
    // Every row starts blank: byte 0, the deletion flag, stays a space (not deleted), and each
    // field gets its own blank form, so fields left unset are written empty.
    d.appendRow.assign(d.layout.recordLength, ' ');
    for (const FieldLayout& f : d.layout.fields)
        encodeBlank({d.appendRow.data() + f.offset, static_cast<std::size_t>(f.width)}, f.encoding);
    // setField and post refuse to work until this is set.
    d.appending = true;
}

template <typename Encode, typename Describe>
void DbfTable::Impl::setField(int index, Encode encode, Describe valueForMessage)
{
    requireOpen();
    // Each row needs beginAppend first, and post clears the flag again.
    if (!appending) throw text::ConversionError("La tabla " + name + " no tiene ninguna fila nueva en curso");
    const FieldLayout& f = field(index);
    // The encoder writes in place into the field's bytes within appendRow; valueForMessage runs
    // only when an error message needs the value.
    switch (encode(FieldBytes{appendRow.data() + f.offset, static_cast<std::size_t>(f.width)}, f)) {
    case EncodeResult::Ok: return;
    case EncodeResult::DoesNotFit: throw errors::doesNotFit(name, f.name, valueForMessage());
    case EncodeResult::WrongType: throw errors::wrongType(name, f.name);
    case EncodeResult::NotANumber: throw errors::notANumber(valueForMessage());
    }
}

namespace {

std::string floatText(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // std::to_chars gives the shortest text that reads back as the same double; "?" appears only
    // if the buffer were too small.
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

void DbfTable::setText(int field, std::string_view ansi)
{
    Impl& d = *impl_;
    // Messages show the caller's text made UTF-8, not the translated bytes.
    const auto message = [&] { return ansiToUtf8(ansi, d.ansiCodePage); };
    // For OEM tables, Text fields are translated byte by byte from the ANSI page before encoding;
    // other fields, and tables without a translation, take the bytes as given.
    if (d.translation && d.field(field).encoding == FieldEncoding::Text) {
        std::string stored(ansi);
        for (char& c : stored) c = d.translation->fromAnsi[static_cast<unsigned char>(c)];
        d.setField(field, [&](FieldBytes out, const FieldLayout& f) { return encodeText(out, f, stored); }, message);
    } else {
        d.setField(field, [&](FieldBytes out, const FieldLayout& f) { return encodeText(out, f, ansi); }, message);
    }
}

void DbfTable::setInteger(int field, std::int64_t value)
{
    impl_->setField(field, [&](FieldBytes out, const FieldLayout& f) { return encodeInteger(out, f, value); },
                    [&] { return std::to_string(value); });
}

void DbfTable::setFloat(int field, double value)
{
    impl_->setField(field, [&](FieldBytes out, const FieldLayout& f) { return encodeFloat(out, f, value); },
                    [&] { return floatText(value); });
}

void DbfTable::setLogical(int field, bool value)
{
    impl_->setField(field, [&](FieldBytes out, const FieldLayout& f) { return encodeLogical(out, f, value); },
                    [&] { return std::string(value ? "T" : "F"); });
}

void DbfTable::post()
{
    Impl& d = *impl_;
    d.requireOpen();
    if (!d.appending) throw text::ConversionError("La tabla " + d.name + " no tiene ninguna fila nueva en curso");
    // The header's count is 32 bits, so no row past UINT32_MAX can be recorded.
    if (d.layout.recordCount == UINT32_MAX) throw errors::cannotWrite(d.name);
    // The row is copied into pending, so the next beginAppend may reset appendRow.
    d.pending.insert(d.pending.end(), d.appendRow.begin(), d.appendRow.end());
    ++d.layout.recordCount;
    d.appending = false;
    // Marks the table as changed, so later beginAppend calls skip the index check.
    d.dirty = true;
    // With 100-byte rows the buffer is flushed at the 2622nd row, since 262,200 bytes is the first
    // total that reaches 262,144.
    if (d.pending.size() >= kPendingBytes) d.flushPending();
}

}  // namespace tables
