// Opening and closing a table, the cursor (physical or index order, filter, deleted rows) and reading fields.
#include "dbf/dbf_table.h"

#include "dbf/detail/dbf_format.h"
#include "dbf/detail/dbf_table_impl.h"
#include "dbf/file_names.h"
#include "dbf/table_errors.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace tables {
namespace {
// Chunk size for physical order: row() reads as many whole rows as fit, so with 100-byte rows one
// read brings in 65536 / 100 = 655 rows.
constexpr std::size_t kCacheBytes = 64 * 1024;
// In index order the next row is usually elsewhere in the file: a whole chunk read for each row
// copied 64 KB per row (300 ms for 100,000 rows in random key order).
constexpr std::size_t kIndexOrderCacheBytes = 4 * 1024;
}

// The local calendar date from the system clock; tm_year counts from 1900 and tm_mon from 0, hence
// the adjustments.
Date today()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

// ---- Impl helpers ----

const char* DbfTable::Impl::row(std::uint32_t index)
{
    // Rows at or past onDisk are appended rows still waiting in pending; other rows come from the
    // cache, which is refilled with the aligned chunk that holds `index` on a miss. The returned
    // pointer stays meaningful only until the next refill or append.
    const std::uint32_t length = layout.recordLength;
    if (index >= onDisk) return pending.data() + std::size_t{index - onDisk} * length;
    if (index < cacheFirst || index >= cacheFirst + cacheCount) {
        const std::size_t chunkBytes = order ? kIndexOrderCacheBytes : kCacheBytes;
        // At least one row per chunk, so a record longer than the chunk (4096 bytes in index
        // order, up to 65535 per row) still reads whole.
        const std::uint32_t perChunk = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(chunkBytes / length));
        // Example: 655 rows per chunk and index 1000 give cacheFirst = 1000 - 1000 % 655 = 655.
        cacheFirst = index - index % perChunk;
        // The last chunk stops at the rows on disk; because cacheFirst <= index < onDisk, this is
        // never zero.
        cacheCount = std::min(perChunk, onDisk - cacheFirst);
        cache.resize(std::size_t{cacheCount} * length);
        const std::uint64_t at = layout.headerLength + std::uint64_t{cacheFirst} * length;
        if (file.readAt(at, cache.data(), cache.size()) != cache.size()) {
            // An emptied cache is never taken for valid rows after a short read.
            cacheCount = 0;
            throw errors::cannotRead(name);
        }
    }
    return cache.data() + std::size_t{index - cacheFirst} * length;
}

// The number of cursor positions: the index order's length, or every row including pending ones.
std::size_t DbfTable::Impl::sequenceLength() const { return order ? order->size() : layout.recordCount; }

// Maps a cursor position to a 0-based physical row.
std::uint32_t DbfTable::Impl::rowAt(std::size_t pos) const
{
    return order ? (*order)[pos] : static_cast<std::uint32_t>(pos);
}

// Checks the index against the descriptors; the message numbers fields from 1.
const FieldLayout& DbfTable::Impl::field(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= layout.fields.size())
        throw errors::missingField(name, "n.º " + std::to_string(index + 1));
    return layout.fields[static_cast<std::size_t>(index)];
}

// Decodes the bytes, then, for text fields only, maps each byte through the translation table and,
// when the text is UTF-8, converts it to the ANSI code page.
std::string DbfTable::Impl::fieldText(const char* r, int index) const
{
    const FieldLayout& f = field(index);
    std::string text = decodeText({r + f.offset, static_cast<std::size_t>(f.width)}, f);
    if (translation && f.encoding == FieldEncoding::Text)
        for (char& c : text) c = translation->toAnsi[static_cast<unsigned char>(c)];
    if (utf8Text && f.encoding == FieldEncoding::Text) return utf8ToAnsi(text, ansiCodePage);
    return text;
}

// Deleted rows never pass, and without a filter every other row does.
bool DbfTable::Impl::passes(const char* r) const
{
    if (r[0] == dbf::kDeletedRecord) return false;
    if (!filter) return true;
    const FieldLayout& f = field(filter->first);
    // A text field with no conversion is compared in place after trimming trailing blanks and
    // NULs; for example, "ABC" in a 10-wide field trims to n = 3.
    if (f.encoding == FieldEncoding::Text && !translation && !utf8Text) {  // the common case, without a copy
        std::size_t n = static_cast<std::size_t>(f.width);
        const char* p = r + f.offset;
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
        return std::string_view(p, n) == filter->second;
    }
    return fieldText(r, filter->first) == filter->second;
}

// Scans from the current position to the first row that passes and copies it into `current`, so
// field reads do not depend on the cache. When nothing passes, position ends at the sequence
// length.
void DbfTable::Impl::seekForward()
{
    for (const std::size_t n = sequenceLength(); position < n; ++position) {
        const char* r = row(rowAt(position));
        if (passes(r)) {
            current.assign(r, r + layout.recordLength);
            eof = false;
            return;
        }
    }
    eof = true;  // the row read last stays current, as with the table component
}

// Every cursor operation calls this first, so use after close() throws instead of reading a closed
// file.
void DbfTable::Impl::requireOpen() const
{
    if (!file.isOpen()) throw text::ConversionError("La tabla " + name + " está cerrada");
}

// ---- DbfTable ----

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
// Closes the table held here before taking the other one; any error is dropped because the
// operator is noexcept.
DbfTable& DbfTable::operator=(DbfTable&& other) noexcept
{
    if (this != &other) {
        try {
            if (impl_) close();
        } catch (...) {  // a destructor-like path: errors are seen only through close()
        }
        impl_ = std::move(other.impl_);
    }
    return *this;
}

DbfTable::~DbfTable()
{
    try {
        if (impl_) close();
    } catch (...) {  // never throws; close() reports
    }
}

namespace {

// Looks for a .cpg with the same stem, matched without regard to case, and reads at most 64 bytes
// of it. Returns 0 when there is no such file; an unopenable file passes empty text.
int codePageNamedBeside(const std::filesystem::path& dbf)
{
    const auto cpg = findIgnoringCase(std::filesystem::path(dbf).replace_extension(".cpg"));
    if (!cpg) return 0;
    NativeFile in(*cpg, NativeFile::Mode::Read);
    char text[64] = {};
    const std::size_t n = in.isOpen() ? in.readAt(0, text, sizeof text) : 0;
    return codePageOfCpgText(std::string_view(text, n));
}

}  // namespace

// Order of steps: find the file, open it read-write, fall back to read-only only when access is
// denied, take the lock, read the header, choose the text conversion, then move to the first row.
// The name is set twice: first from the given path, so a missing file is reported, then from the
// path found on disk.
DbfTable DbfTable::open(const std::filesystem::path& file, OpenMode mode, int ansiCodePage)
{
    auto impl = std::make_unique<Impl>();
    impl->name = errors::displayName(file);
    const auto found = findIgnoringCase(file);
    if (!found) throw errors::missingTable(impl->name);
    impl->path = *found;
    impl->name = errors::displayName(impl->path);
    impl->ansiCodePage = ansiCodePage;

    impl->file = NativeFile(impl->path, NativeFile::Mode::ReadWrite);
    impl->writable = impl->file.isOpen();
    // Another program's share mode (deny-write) is a table in use, not a read-only one.
    if (impl->file.error() == NativeFile::Error::InUse) throw errors::tableInUse(impl->name);
    // Other open errors skip this fallback and are reported just below.
    if (!impl->writable && impl->file.error() == NativeFile::Error::Denied)
        impl->file = NativeFile(impl->path, NativeFile::Mode::Read);  // a read-only table can still be read
    if (!impl->file.isOpen()) {
        if (impl->file.error() == NativeFile::Error::NotFound) throw errors::missingTable(impl->name);
        throw errors::cannotRead(impl->name);
    }
    // An exclusive lock when asked for, a shared one otherwise; refusal means another holder.
    if (!impl->file.tryLock(mode == OpenMode::Exclusive)) throw errors::tableInUse(impl->name);

    impl->layout = readHeader(impl->file, impl->name);
    impl->onDisk = impl->layout.recordCount;
    impl->translation = translationFor(impl->layout.codePage, ansiCodePage);
    // When the header names no code page, the .cpg decides and replaces the translation chosen
    // from the header.
    if (impl->layout.codePage == 0) {
        // No code page in the header: programs that write shapefile-style tables name it in T.cpg beside it.
        const int named = codePageNamedBeside(impl->path);
        impl->utf8Text = named == kUtf8CodePage;
        impl->translation = translationForNamed(named, ansiCodePage);
    }
    // Field reads before any row is reached see blanks.
    impl->current.assign(impl->layout.recordLength, ' ');
    DbfTable table(std::move(impl));
    // A table opens positioned on its first passing row, or at the end when none passes.
    table.first();
    return table;
}

// Returns at once when the file is already closed, so the destructor's call after an explicit
// close does nothing. The guard closes the file even when finishWrites throws.
void DbfTable::close()
{
    Impl& d = *impl_;
    if (!d.file.isOpen()) return;
    struct CloseFile {
        NativeFile& f;
        ~CloseFile() { f.close(); }
    } closeAnyway{d.file};
    d.appending = false;
    if (d.dirty) {
        // Cleared before writing, so a failed write is not attempted again.
        d.dirty = false;
        d.finishWrites(d.updateDate.value_or(today()));
    }
}

void DbfTable::setUpdateDate(int year, int month, int day) { impl_->updateDate = Date{year, month, day}; }

const std::string& DbfTable::tableName() const { return impl_->name; }

// Returns the first field whose name matches, ignoring ASCII case only.
int DbfTable::fieldIndex(std::string_view name) const
{
    const auto& fields = impl_->layout.fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (text::equalIgnoringAsciiCase(fields[i].name, name)) return static_cast<int>(i);
    throw errors::missingField(impl_->name, name);
}

bool DbfTable::hasField(std::string_view name) const
{
    const auto& fields = impl_->layout.fields;
    return std::any_of(fields.begin(), fields.end(), [&](const FieldLayout& f) { return text::equalIgnoringAsciiCase(f.name, name); });
}

void DbfTable::first()
{
    impl_->requireOpen();
    impl_->position = 0;
    impl_->seekForward();
}

void DbfTable::next()
{
    impl_->requireOpen();
    // At the end, next() neither moves nor rereads.
    if (impl_->eof) return;
    ++impl_->position;
    impl_->seekForward();
}

bool DbfTable::atEnd() const { return impl_->eof; }

// Reads the copy taken at the cursor, not the cache.
std::string DbfTable::text(int field) const { return impl_->fieldText(impl_->current.data(), field); }

std::int64_t DbfTable::integer(int field) const
{
    const FieldLayout& f = impl_->field(field);
    const auto value = decodeInteger({impl_->current.data() + f.offset, static_cast<std::size_t>(f.width)}, f);
    if (!value) throw errors::notAnInteger(ansiToUtf8(text(field), impl_->ansiCodePage));
    return *value;
}

namespace {

// The encodings decodeWholeValue reads by value; every other field is read through integer().
bool isNumeric(FieldEncoding e)
{
    return e == FieldEncoding::Number || e == FieldEncoding::Long7 || e == FieldEncoding::Double7
        || e == FieldEncoding::FoxInteger || e == FieldEncoding::FoxDouble || e == FieldEncoding::FoxCurrency;
}

}  // namespace

std::int64_t DbfTable::wholeValue(int field) const
{
    const FieldLayout& f = impl_->field(field);
    if (!isNumeric(f.encoding)) return integer(field);
    const WholeValue v = decodeWholeValue({impl_->current.data() + f.offset, static_cast<std::size_t>(f.width)}, f);
    switch (v.kind) {
    case WholeValue::Kind::Whole:
        return v.value;
    case WholeValue::Kind::Null:
        return 0;
    case WholeValue::Kind::Fraction:
        throw text::ConversionError("El campo " + f.name + " de la tabla " + impl_->name + " tiene en el registro "
                                        + std::to_string(impl_->rowAt(impl_->position) + 1) + " el valor "
                                        + text(field) + ", que no es un número entero");
    default:
        throw errors::notAnInteger(ansiToUtf8(text(field), impl_->ansiCodePage));
    }
}

std::string DbfTable::valueText(int field) const
{
    const FieldLayout& f = impl_->field(field);
    if (!isNumeric(f.encoding)) return text(field);
    const WholeValue v = decodeWholeValue({impl_->current.data() + f.offset, static_cast<std::size_t>(f.width)}, f);
    if (v.kind == WholeValue::Kind::Null) return {};
    // A whole value is converted directly; a null reads as "" here but as 0 in wholeValue().
    if (v.kind == WholeValue::Kind::Whole) return std::to_string(v.value);  // decoded once, not again
    return std::to_string(wholeValue(field));  // throws the error a fraction or a non-number gives
}

void DbfTable::setFilter(std::optional<std::pair<int, std::string>> fieldEqualsText)
{
    // Validates the field index first, so a bad index throws and leaves the old filter in place;
    // the cursor then restarts.
    if (fieldEqualsText) impl_->field(fieldEqualsText->first);
    impl_->filter = std::move(fieldEqualsText);
    first();
}

// Counts in physical order over every row, pending ones included, whatever the index order; the
// cursor and `current` are untouched.
std::size_t DbfTable::count()
{
    Impl& d = *impl_;
    d.requireOpen();
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < d.layout.recordCount; ++i)
        if (d.passes(d.row(i))) ++n;
    return n;
}

// Scans in physical order. With an index order active, the cursor moves to the row's place in that
// order (found by a linear search), and rows the order lacks are passed over. On false the cursor
// stays where it was.
bool DbfTable::locate(int field, std::int64_t value)
{
    Impl& d = *impl_;
    d.requireOpen();
    const FieldLayout& f = d.field(field);
    for (std::uint32_t i = 0; i < d.layout.recordCount; ++i) {
        const char* r = d.row(i);
        if (!d.passes(r) || !holdsInteger({r + f.offset, static_cast<std::size_t>(f.width)}, f, value)) continue;
        if (d.order) {
            const auto it = std::find(d.order->begin(), d.order->end(), i);
            if (it == d.order->end()) continue;  // a row the index does not know is not in this order
            d.position = static_cast<std::size_t>(it - d.order->begin());
        } else {
            d.position = i;
        }
        d.current.assign(r, r + d.layout.recordLength);
        d.eof = false;
        return true;
    }
    return false;
}

void DbfTable::setIndexOrder(std::string_view indexName)
{
    Impl& d = *impl_;
    d.requireOpen();
    if (indexName.empty()) {
        d.order.reset();
        first();
        return;
    }
    // Pending rows go to disk and the index is rebuilt before the tag is read, so the order
    // includes rows appended so far.
    if (d.dirty) {  // the index file follows the rows appended so far
        d.flushPending();
        d.rebuildIndex(d.updateDate.value_or(today()));
    }
    const auto mdxPath = d.layout.productionIndex ? d.indexFile() : std::nullopt;
    if (!mdxPath) throw errors::missingIndex(d.name, indexName);
    NativeFile mdxFile(*mdxPath, NativeFile::Mode::Read);
    if (!mdxFile.isOpen()) throw errors::missingIndex(d.name, indexName);
    const MdxInfo info = d.loadIndexInfo(mdxFile);
    const auto tag = std::find_if(info.tags.begin(), info.tags.end(),
                                  [&](const MdxTagInfo& t) { return text::equalIgnoringAsciiCase(t.name, indexName); });
    // Tag names match without regard to ASCII case.
    if (tag == info.tags.end()) throw errors::missingIndex(d.name, indexName);
    std::vector<std::uint32_t> order = readTagOrder(mdxFile, info, *tag, d.layout.recordCount, d.name);
    for (auto& r : order) --r;  // record numbers count from 1
    d.order = std::move(order);
    first();
}

}  // namespace tables
