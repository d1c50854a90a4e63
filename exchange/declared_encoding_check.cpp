// The declaration is read from the first bytes; the UTF-8 look walks every byte once, so it costs one
// more read of the file and no memory beyond a piece of it.
#include "exchange/declared_encoding_check.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>

namespace exchange {
namespace {

enum class Mark { None, Utf8, Utf16 };

Mark byteOrderMark(std::string_view b)
{
    if (b.starts_with("\xEF\xBB\xBF")) return Mark::Utf8;
    if (b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) return Mark::Utf16;
    return Mark::None;
}

// The declaration's encoding name in upper case, or "" when there is none. UTF-16 text is read as ASCII
// by skipping its zero bytes, which is enough for the declaration.
std::string declaredEncoding(std::string_view bytes, Mark mark)
{
    std::string head;
    for (std::size_t i = mark == Mark::Utf8 ? 3 : mark == Mark::Utf16 ? 2 : 0; i < bytes.size() && head.size() < 256; ++i)
        if (bytes[i] != '\0') head += bytes[i];
    if (!head.starts_with("<?xml")) return {};
    const std::size_t end = head.find("?>");
    const std::size_t at = head.find("encoding");
    if (at == std::string::npos || (end != std::string::npos && at > end)) return {};
    std::size_t i = head.find_first_of("\"'", at);
    if (i == std::string::npos) return {};
    const char quote = head[i];
    const std::size_t close = head.find(quote, i + 1);
    if (close == std::string::npos) return {};
    std::string name = head.substr(i + 1, close - i - 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool isUtf8Name(const std::string& n) { return n == "UTF-8" || n == "UTF8"; }
bool isUtf16Name(const std::string& n) { return n.starts_with("UTF-16") || n.starts_with("UCS-2") || n == "UTF16"; }
bool isSingleByteLatinName(const std::string& n)
{
    return n == "ISO-8859-1" || n == "ISO8859-1" || n == "LATIN1" || n == "ISO-8859-15" || n == "WINDOWS-1252"
        || n == "CP1252";
}

std::string markName(Mark m) { return m == Mark::Utf8 ? "UTF-8" : "UTF-16"; }

// Walks bytes for UTF-8: whether every non-ASCII byte belongs to a valid multi-byte sequence, and where
// the first such sequence stands. Keeps its state between pieces of a file.
class Utf8Look {
public:
    void feed(std::string_view piece, std::uint64_t offset)
    {
        for (std::size_t i = 0; i < piece.size() && valid_; ++i) {
            const auto b = static_cast<unsigned char>(piece[i]);
            if (pending_ > 0) {
                if ((b & 0xC0) != 0x80) valid_ = false;
                --pending_;
                continue;
            }
            if (b < 0x80) continue;
            if (b >= 0xC2 && b <= 0xDF) pending_ = 1;
            else if (b >= 0xE0 && b <= 0xEF) pending_ = 2;
            else if (b >= 0xF0 && b <= 0xF4) pending_ = 3;
            else valid_ = false;
            if (!firstAt_) firstAt_ = offset + i;
        }
    }
    // True when there was multi-byte text and all of it was valid UTF-8.
    bool allUtf8() const { return valid_ && pending_ == 0 && firstAt_.has_value(); }
    bool hasFirst() const { return firstAt_.has_value(); }
    std::uint64_t firstAt() const { return *firstAt_; }

private:
    bool valid_ = true;
    int pending_ = 0;
    std::optional<std::uint64_t> firstAt_;
};

// The text around offset `at`: up to the markup characters on either side, blanks trimmed.
std::string nameAround(std::string_view bytes, std::size_t at)
{
    constexpr std::string_view stops = "<>\"'\r\n";
    std::size_t from = at;
    while (from > 0 && at - from < 80 && stops.find(bytes[from - 1]) == std::string_view::npos) --from;
    std::size_t to = at;
    while (to < bytes.size() && to - at < 80 && stops.find(bytes[to]) == std::string_view::npos) ++to;
    std::string_view name = bytes.substr(from, to - from);
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
    return std::string(name);
}

std::optional<std::string> markRefusal(Mark mark, const std::string& declared)
{
    if (mark == Mark::None || declared.empty()) return std::nullopt;
    if (mark == Mark::Utf8 ? isUtf8Name(declared) : isUtf16Name(declared)) return std::nullopt;
    return "El documento empieza con la marca de " + markName(mark) + " pero declara la codificación " + declared
         + "; no se lee porque sus textos saldrían cambiados";
}

std::string utf8Warning(const std::string& declared, const std::string& name)
{
    return "El documento declara la codificación " + declared
         + " pero sus textos están escritos en UTF-8, así que los nombres con acentos se han leído mal (el primero: "
         + name + ")";
}

}  // namespace

DeclaredEncodingCheck checkDeclaredEncodingOfBytes(std::string_view bytes)
{
    DeclaredEncodingCheck check;
    const Mark mark = byteOrderMark(bytes);
    const std::string declared = declaredEncoding(bytes, mark);
    check.refusal = markRefusal(mark, declared);
    if (check.refusal || mark != Mark::None || !isSingleByteLatinName(declared)) return check;
    Utf8Look look;
    look.feed(bytes, 0);
    if (look.allUtf8()) check.warning = utf8Warning(declared, nameAround(bytes, static_cast<std::size_t>(look.firstAt())));
    return check;
}

DeclaredEncodingCheck checkDeclaredEncoding(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string piece(1 << 20, '\0');
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    piece.resize(static_cast<std::size_t>(in.gcount()));
    DeclaredEncodingCheck check;
    const Mark mark = byteOrderMark(piece);
    const std::string declared = declaredEncoding(piece, mark);
    check.refusal = markRefusal(mark, declared);
    if (check.refusal || mark != Mark::None || !isSingleByteLatinName(declared)) return check;

    Utf8Look look;
    std::uint64_t offset = 0;
    std::string firstPiece;  // the piece holding the first multi-byte text, for its name
    std::uint64_t firstPieceOffset = 0;
    for (;;) {
        look.feed(piece, offset);
        if (firstPiece.empty() && look.hasFirst()) {
            firstPiece = piece;
            firstPieceOffset = offset;
        }
        offset += piece.size();
        if (!in || piece.empty()) break;
        piece.resize(1 << 20);
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        piece.resize(static_cast<std::size_t>(in.gcount()));
        if (piece.empty()) break;
    }
    if (look.allUtf8())
        check.warning = utf8Warning(declared, nameAround(firstPiece, static_cast<std::size_t>(look.firstAt() - firstPieceOffset)));
    return check;
}

}  // namespace exchange
