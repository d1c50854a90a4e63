// Reading, checking and building dBase table headers.
#include "dbf/detail/dbf_header.h"

#include "dbf/code_page.h"
#include "dbf/detail/dbf_format.h"
#include "dbf/table_errors.h"

#include <cstdio>
#include <cstring>

namespace tables {
namespace {

// Format families by version byte; readHeader rejects only Unknown.
enum class Kind { Dbase, Level7, Fox, VisualFox, Unknown };

Kind kindOf(std::uint8_t version)
{
    // The Visual FoxPro range and the two Fox versions are tested first, so the mask tests below
    // never take them for a level 3 or level 4 table.
    if (version >= dbf::kVersionVisualFoxMin && version <= dbf::kVersionVisualFoxMax) return Kind::VisualFox;
    if (version == dbf::kVersionFoxBase || version == dbf::kVersionFoxPro2Memo) return Kind::Fox;
    if ((version & dbf::kVersionLevelMask) == 3) return Kind::Dbase;  // also FoxBASE+ 0xFB
    if ((version & dbf::kVersionLevelMask) == 4) return Kind::Level7;
    return Kind::Unknown;
}

// A name as messages show it: printable ASCII kept, anything else "?".
std::string printable(std::string_view name)
{
    // Keeps control and non-ASCII bytes from a damaged header out of messages.
    std::string out;
    for (char c : name) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

std::string typeText(char type)
{
    // A visible ASCII type shows as itself; a space or any other byte shows in hex, so 0x00 gives
    // "0x00".
    if (type >= 0x21 && type < 0x7F) return std::string(1, type);
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(type));
    return buf;
}

// The width a binary encoding requires, or 0 when the width comes from the descriptor.
int fixedWidth(FieldEncoding e)
{
    switch (e) {
    case FieldEncoding::Long7:
    case FieldEncoding::FoxInteger:
        return 4;
    case FieldEncoding::Double7:
    case FieldEncoding::FoxDouble:
    case FieldEncoding::FoxCurrency:
        return 8;
    case FieldEncoding::Logical:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

std::uint32_t readLittleEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // The top byte is widened to 32 bits before shifting, since a byte of 0x80 or more shifted
    // left by 24 would overflow a signed int.
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

std::uint16_t readLittleEndian16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

void putLittleEndian32(char* p, std::uint32_t v)
{
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putLittleEndian16(char* p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

std::optional<FieldEncoding> encodingOf(char type, bool level7, bool visualFox, int width)
{
    // A type letter not listed gives nullopt, which readHeader reports as damage.
    switch (type) {
    case 'C': return FieldEncoding::Text;
    case 'N': case 'F': return FieldEncoding::Number;
    case 'L': return FieldEncoding::Logical;
    case 'D': return FieldEncoding::Date;
    // 'I' is a 4-byte integer both at level 7 and in Fox tables, but each uses its own encoding.
    case 'I': return level7 ? FieldEncoding::Long7 : FieldEncoding::FoxInteger;
    case '+': return visualFox ? FieldEncoding::FoxInteger : FieldEncoding::Long7;
    case 'O': return FieldEncoding::Double7;
    // 'B' is an 8-byte double in Visual FoxPro tables, or in other non-level-7 tables when it is 8
    // wide; anything else keeps its bytes opaque.
    case 'B': return visualFox || (!level7 && width == 8) ? FieldEncoding::FoxDouble : FieldEncoding::Opaque;
    case 'Y': return FieldEncoding::FoxCurrency;
    // These types are carried as raw bytes and never decoded.
    case 'M': case 'G': case 'P': case '@': case 'T': case '0': case 'V': case 'Q': case 'W':
        return FieldEncoding::Opaque;
    default:
        return std::nullopt;
    }
}

TableLayout readHeader(NativeFile& file, std::string_view table)
{
    const std::uint64_t fileSize = file.size();
    char prefix[dbf::kHeaderPrefix];
    // The fixed prefix must be present before anything in it is used.
    if (fileSize < dbf::kHeaderPrefix || file.readAt(0, prefix, sizeof prefix) != sizeof prefix)
        throw errors::damaged(table, "el archivo es demasiado corto");

    TableLayout t;
    t.version = static_cast<std::uint8_t>(prefix[0]);
    const Kind kind = kindOf(t.version);
    if (kind == Kind::Unknown) throw errors::damaged(table, "no tiene el formato de una tabla dBase");
    t.level7 = kind == Kind::Level7;
    t.visualFox = kind == Kind::VisualFox;
    t.lastUpdate = {1900 + static_cast<unsigned char>(prefix[1]), static_cast<unsigned char>(prefix[2]),
                    static_cast<unsigned char>(prefix[3])};
    t.recordCount = readLittleEndian32(prefix + dbf::kOffsetRecordCount);
    t.headerLength = readLittleEndian16(prefix + dbf::kOffsetHeaderLength);
    t.recordLength = readLittleEndian16(prefix + dbf::kOffsetRecordLength);
    // The production index flag counts only when the byte is exactly 1 and the table is a dBase
    // kind; Fox and Visual FoxPro tables never get one.
    t.productionIndex = prefix[dbf::kOffsetProductionIndex] == 1 && !t.visualFox && kind != Kind::Fox;
    t.driverId = static_cast<std::uint8_t>(prefix[dbf::kOffsetLanguageDriver]);

    // Level 7 headers have a longer prefix and longer field descriptors.
    const std::size_t fieldStart = t.level7 ? dbf::kHeaderPrefixLevel7 : dbf::kHeaderPrefix;
    const std::size_t descriptorSize = t.level7 ? dbf::kDescriptorSizeLevel7 : dbf::kDescriptorSize;
    // The header must hold at least the terminator after the prefix and cannot be longer than the
    // file.
    if (t.headerLength < fieldStart + 1 || t.headerLength > fileSize)
        throw errors::damaged(table, "la longitud de la cabecera no concuerda con el archivo");
    std::vector<char> header(t.headerLength);
    if (file.readAt(0, header.data(), header.size()) != header.size()) throw errors::cannotRead(table);

    if (t.level7) {
        const char* name = header.data() + dbf::kOffsetDriverNameLevel7;
        t.driverName.assign(name, strnlen(name, dbf::kDriverNameLengthLevel7));
        // An unknown level 7 driver name leaves 0, and then the driver id byte decides the code
        // page.
        t.codePage = codePageOfDriverName(t.driverName);
    }
    if (t.codePage == 0) t.codePage = codePageOfDriver(t.driverId);

    std::size_t pos = fieldStart;
    std::size_t offset = 1;  // after the deletion flag
    for (;;) {
        // The terminator byte at a descriptor's start ends the field list.
        if (pos < header.size() && header[pos] == dbf::kHeaderTerminator) break;
        if (pos + descriptorSize > header.size()) {
            // A header that ends exactly after its last descriptor is accepted as long as at least
            // one field was read.
            if (pos == header.size() && !t.fields.empty()) break;  // some writers omit the terminator
            throw errors::damaged(table, "la lista de campos de la cabecera está incompleta");
        }
        const char* d = header.data() + pos;
        FieldLayout f;
        const std::size_t nameLength = t.level7 ? dbf::kNameLengthLevel7 : dbf::kNameLength;
        // A name stops at its first NUL within the fixed length, and trailing spaces are trimmed
        // as well.
        f.name.assign(d, strnlen(d, nameLength));
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        f.type = d[t.level7 ? dbf::kOffsetTypeLevel7 : dbf::kOffsetType];
        f.width = static_cast<unsigned char>(d[t.level7 ? dbf::kOffsetWidthLevel7 : dbf::kOffsetWidth]);
        f.decimals = static_cast<unsigned char>(d[t.level7 ? dbf::kOffsetDecimalsLevel7 : dbf::kOffsetDecimals]);
        f.indexTag = d[t.level7 ? dbf::kOffsetIndexFlagLevel7 : dbf::kOffsetIndexFlag] == 1;
        const auto encoding = encodingOf(f.type, t.level7, t.visualFox, f.width);
        if (!encoding)
            throw errors::damaged(table, "el campo " + printable(f.name) + " tiene un tipo desconocido (" + typeText(f.type) + ")");
        f.encoding = *encoding;
        const int fixed = fixedWidth(f.encoding);
        // Width 0 is never valid, and a binary encoding must have exactly its fixed width, so an
        // 'I' field 2 wide fails.
        if (f.width == 0 || (fixed != 0 && f.width != fixed))
            throw errors::damaged(table, "el campo " + printable(f.name) + " tiene un ancho que no corresponde a su tipo");
        // Each field starts right after the previous one, counting from the deletion flag.
        f.offset = offset;
        offset += static_cast<std::size_t>(f.width);
        t.fields.push_back(std::move(f));
        pos += descriptorSize;
    }
    if (t.fields.empty()) throw errors::damaged(table, "no tiene campos");
    // The fields' widths plus the flag byte must add up to the stated row length.
    if (offset != t.recordLength)
        throw errors::damaged(table, "la longitud de las filas no concuerda con la de los campos");
    // The stated rows must fit in the file, computed in 64 bits; a longer file, such as one with
    // the end mark after the rows, is accepted.
    if (static_cast<std::uint64_t>(t.headerLength) + static_cast<std::uint64_t>(t.recordCount) * t.recordLength > fileSize)
        throw errors::damaged(table, "el número de filas de la cabecera excede el tamaño del archivo");
    return t;
}

std::vector<char> buildHeader(const TableLayout& t)
{
    const std::size_t fieldStart = t.level7 ? dbf::kHeaderPrefixLevel7 : dbf::kHeaderPrefix;
    const std::size_t descriptorSize = t.level7 ? dbf::kDescriptorSizeLevel7 : dbf::kDescriptorSize;
    // Zero-filled, so names and unused descriptor bytes come out NUL-padded; the extra byte at the
    // end holds the terminator.
    std::vector<char> h(fieldStart + descriptorSize * t.fields.size() + 1, 0);
    h[0] = static_cast<char>(t.version);
    putDateAndCount(h.data(), t.lastUpdate, t.recordCount);
    // The header length written is the size just built, whatever headerLength the layout held.
    putLittleEndian16(h.data() + dbf::kOffsetHeaderLength, static_cast<std::uint16_t>(h.size()));
    putLittleEndian16(h.data() + dbf::kOffsetRecordLength, static_cast<std::uint16_t>(t.recordLength));
    h[dbf::kOffsetProductionIndex] = t.productionIndex ? 1 : 0;
    h[dbf::kOffsetLanguageDriver] = static_cast<char>(t.driverId);
    // At most one byte less than the field's length is copied, so the driver name always ends in a
    // NUL.
    if (t.level7)
        std::memcpy(h.data() + dbf::kOffsetDriverNameLevel7, t.driverName.data(),
                    std::min(t.driverName.size(), dbf::kDriverNameLengthLevel7 - 1));
    char* d = h.data() + fieldStart;
    for (const FieldLayout& f : t.fields) {
        std::memcpy(d, f.name.data(), f.name.size());
        d[t.level7 ? dbf::kOffsetTypeLevel7 : dbf::kOffsetType] = f.type;
        d[t.level7 ? dbf::kOffsetWidthLevel7 : dbf::kOffsetWidth] = static_cast<char>(f.width);
        d[t.level7 ? dbf::kOffsetDecimalsLevel7 : dbf::kOffsetDecimals] = static_cast<char>(f.decimals);
        d[t.level7 ? dbf::kOffsetIndexFlagLevel7 : dbf::kOffsetIndexFlag] = f.indexTag ? 1 : 0;
        d += descriptorSize;
    }
    *d = dbf::kHeaderTerminator;
    return h;
}

void putDateAndCount(char* header, const Date& date, std::uint32_t recordCount)
{
    // The year is stored in one byte as years since 1900.
    header[dbf::kOffsetUpdateDate] = static_cast<char>(date.year - 1900);
    header[dbf::kOffsetUpdateDate + 1] = static_cast<char>(date.month);
    header[dbf::kOffsetUpdateDate + 2] = static_cast<char>(date.day);
    putLittleEndian32(header + dbf::kOffsetRecordCount, recordCount);
}

}  // namespace tables
