// Reads the tag table of a production index and walks a tag's B-tree, never outside the file.
#include "dbf/detail/mdx_format.h"
#include "dbf/detail/mdx_index.h"
#include "dbf/table_errors.h"

#include <cstring>
#include <unordered_set>

namespace tables {
namespace {

// Caps recursion so a damaged tree cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// Reads up to the first NUL or max bytes, trims spaces at both ends and upper-cases ASCII letters
// only.
std::string upperTrimmed(const char* p, std::size_t max)
{
    std::string s(p, strnlen(p, max));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// One walk shares a single block buffer and one set of visited pages across all recursion, and
// appends record numbers leaf by leaf, left to right.
class TreeWalker {
public:
    TreeWalker(NativeFile& file, const MdxInfo& info, const MdxTagInfo& tag, std::uint32_t recordCount,
               std::string_view table)
        : file_(file), info_(info), tag_(tag), recordCount_(recordCount), table_(table), block_(info.blockSize),
          pagesInFile_(file.size() / mdx::kPageSize)
    {
    }

    void walk(std::uint32_t page, int depth, std::vector<std::uint32_t>& order)
    {
        if (depth > kMaxDepth) fail("el árbol es demasiado profundo");
        // The whole block must lie inside the file: with 1024-byte blocks and a 10-page file, page
        // 8 passes (8 + 2 = 10) and page 9 fails.
        if (page < mdx::kHeaderPages || static_cast<std::uint64_t>(page) + info_.blockSize / mdx::kPageSize > pagesInFile_)
            fail("un nodo está fuera del archivo");
        // Catches cycles and subtrees reached from two parents, so every node is read once.
        if (!visited_.insert(page).second) fail("un nodo aparece dos veces");
        if (file_.readAt(static_cast<std::uint64_t>(page) * mdx::kPageSize, block_.data(), block_.size()) != block_.size())
            throw errors::cannotRead(table_);

        const std::uint32_t keys = readLittleEndian32(block_.data() + mdx::kNodeKeyCount);
        // The keys items plus the 4-byte pointer after them must fit in the block, and the count
        // may not exceed the tag's maximum.
        if (keys > tag_.maxKeys || mdx::kNodeEntries + std::size_t{keys} * tag_.itemLength + 4 > block_.size())
            fail("un nodo tiene más claves de las que caben");
        const char* items = block_.data() + mdx::kNodeEntries;
        // A zero pointer after the last item marks a leaf; otherwise the node is interior with
        // keys + 1 children.
        const std::uint32_t afterLast = readLittleEndian32(items + keys * tag_.itemLength);
        if (afterLast == 0) {  // a leaf
            for (std::uint32_t i = 0; i < keys; ++i) {
                const std::uint32_t record = readLittleEndian32(items + i * tag_.itemLength);
                // Record numbers are 1-based, so 0 and anything above recordCount are rejected.
                if (record == 0 || record > recordCount_) fail("se refiere a filas que la tabla no tiene");
                order.push_back(record);
            }
            return;
        }
        // Children are copied out before recursing because each child's read overwrites block_.
        std::vector<std::uint32_t> children;
        for (std::uint32_t i = 0; i <= keys; ++i) children.push_back(readLittleEndian32(items + i * tag_.itemLength));
        for (const std::uint32_t child : children) walk(child, depth + 1, order);
    }

private:
    [[noreturn]] void fail(std::string_view reason) { throw errors::damagedIndex(table_, reason); }

    NativeFile& file_;
    const MdxInfo& info_;
    const MdxTagInfo& tag_;
    std::uint32_t recordCount_;
    std::string_view table_;
    std::vector<char> block_;
    std::uint64_t pagesInFile_;
    std::unordered_set<std::uint32_t> visited_;
};

}  // namespace

MdxInfo readMdx(NativeFile& file, std::string_view table)
{
    const std::uint64_t fileSize = file.size();
    std::vector<char> header(mdx::kHeaderPages * mdx::kPageSize);
    if (fileSize < header.size() || file.readAt(0, header.data(), header.size()) != header.size())
        throw errors::damagedIndex(table, "el archivo es demasiado corto");
    const char* h = header.data();
    MdxInfo info;
    info.version = static_cast<std::uint8_t>(h[mdx::kOffsetVersion]);
    // The level 7 index lays its tag table out differently; it is neither read nor rewritten here.
    if (info.version == mdx::kVersionLevel7) throw errors::unsupportedIndex(table);
    if (info.version != mdx::kVersionDbase4) throw errors::damagedIndex(table, "no tiene el formato de un índice dBase");
    // The year byte counts from 1900.
    info.created = {1900 + static_cast<unsigned char>(h[mdx::kOffsetCreated]), static_cast<unsigned char>(h[mdx::kOffsetCreated + 1]),
                    static_cast<unsigned char>(h[mdx::kOffsetCreated + 2])};
    const std::uint16_t pagesPerBlock = readLittleEndian16(h + mdx::kOffsetPagesPerBlock);
    info.blockSize = readLittleEndian16(h + mdx::kOffsetBlockSize);
    // For example, 2 pages per block with a block size of 1024 passes; 2 with 512 fails.
    if (pagesPerBlock == 0 || info.blockSize != pagesPerBlock * mdx::kPageSize)
        throw errors::damagedIndex(table, "el tamaño de bloque no es válido");
    const std::uint16_t tagsInUse = readLittleEndian16(h + mdx::kOffsetTagsInUse);
    const auto entryLength = static_cast<unsigned char>(h[mdx::kOffsetTagEntryLength]);
    // The entry count times the entry length read from the file must still end within the 2048
    // header bytes already read.
    if (tagsInUse > mdx::kMaxTags || (tagsInUse > 0 && entryLength < mdx::kTagEntryLength)
        || mdx::kTagTableOffset + std::size_t{tagsInUse} * entryLength > header.size())
        throw errors::damagedIndex(table, "la tabla de etiquetas no es válida");

    // One buffer is reused for every tag's header block.
    std::vector<char> tagHeader(info.blockSize);
    for (std::size_t i = 0; i < tagsInUse; ++i) {
        const char* e = h + mdx::kTagTableOffset + i * entryLength;
        MdxTagInfo tag;
        tag.headerPage = readLittleEndian32(e + mdx::kTagOffsetHeaderPage);
        tag.name = upperTrimmed(e + mdx::kTagOffsetName, mdx::kTagNameLength);
        const std::uint64_t at = static_cast<std::uint64_t>(tag.headerPage) * mdx::kPageSize;
        // A header page inside the file header, a block running past the end or a short read all
        // give the same error.
        if (tag.headerPage < mdx::kHeaderPages || at + info.blockSize > fileSize
            || file.readAt(at, tagHeader.data(), tagHeader.size()) != tagHeader.size())
            throw errors::damagedIndex(table, "la cabecera de la etiqueta " + tag.name + " está fuera del archivo");
        const char* t = tagHeader.data();
        tag.rootPage = readLittleEndian32(t + mdx::kTagHeaderRootPage);
        tag.keyType = t[mdx::kTagHeaderKeyType];
        tag.keyLength = readLittleEndian16(t + mdx::kTagHeaderKeyLength);
        tag.maxKeys = readLittleEndian16(t + mdx::kTagHeaderMaxKeys);
        tag.itemLength = readLittleEndian16(t + mdx::kTagHeaderItemLength);
        tag.expression = upperTrimmed(t + mdx::kTagHeaderExpression, mdx::kTagHeaderExpressionLength);
        // A key of 1 to 100 bytes, an item holding the key and a 4-byte pointer, and a full node
        // of maxKeys items within one block.
        if (tag.keyLength == 0 || tag.keyLength > 100 || tag.itemLength < tag.keyLength + 4u || tag.maxKeys == 0
            || std::size_t{tag.maxKeys} * tag.itemLength > info.blockSize)
            throw errors::damagedIndex(table, "la etiqueta " + tag.name + " no es válida");
        info.tags.push_back(std::move(tag));
    }
    return info;
}

std::vector<std::uint32_t> readTagOrder(NativeFile& file, const MdxInfo& info, const MdxTagInfo& tag,
                                        std::uint32_t recordCount, std::string_view table)
{
    std::vector<std::uint32_t> order;
    // The walk starts at the root with depth 0; any error throws, and the partial order is
    // discarded.
    TreeWalker(file, info, tag, recordCount, table).walk(tag.rootPage, 0, order);
    return order;
}

}  // namespace tables
