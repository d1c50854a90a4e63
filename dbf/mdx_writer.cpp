// Writes a dBase IV production index in one go from the keys of every tag (bulk-built B-trees).
#include "dbf/detail/mdx_format.h"
#include "dbf/detail/mdx_index.h"

#include <algorithm>
#include <cstring>

namespace tables {
namespace {

// One B-tree block as it is built: the page number its block starts at, the block bytes
// (zero-filled), and the highest key it holds, which its parent copies as that child's separator
// key.
struct Node {
    std::uint32_t page = 0;
    std::vector<char> block = std::vector<char>(mdx::kBlockSize, 0);
    BcdKey maxKey{};
};

// Three bytes: the year as its distance from 1900, then month and day.
void putDate(char* p, const Date& d)
{
    p[0] = static_cast<char>(d.year - 1900);
    p[1] = static_cast<char>(d.month);
    p[2] = static_cast<char>(d.day);
}

// Splits `count` items into as few groups of at most `capacity` as possible, sizes differing by one at most.
std::vector<std::size_t> groupSizes(std::size_t count, std::size_t capacity)
{
    // Rounds count/capacity up, and never goes below one group, so zero items still give one empty
    // group and buildTree always has a leaf. Example: count 10, capacity 4 gives 3 groups of 3,
    // and the one left over goes to the first group: 4, 3, 3.
    const std::size_t groups = std::max<std::size_t>(1, (count + capacity - 1) / capacity);
    std::vector<std::size_t> sizes(groups, count / groups);
    for (std::size_t i = 0; i < count % groups; ++i) ++sizes[i];
    return sizes;
}

// The nodes of one tag, leaves first and the root last, numbered from `firstPage`.
std::vector<Node> buildTree(const std::vector<std::pair<BcdKey, std::uint32_t>>& entries, std::uint32_t firstPage,
                            std::uint32_t& firstLeaf, std::uint32_t& lastLeaf)
{
    std::vector<Node> nodes;
    // Each new node takes the next free page and moves it on by a block's worth of pages, so pages
    // run consecutively in the order nodes are pushed.
    std::uint32_t page = firstPage;
    std::vector<std::size_t> level;  // indexes into nodes
    std::size_t next = 0;
    // Leaves take the sorted entries consecutively, `next` walking through them once.
    for (const std::size_t size : groupSizes(entries.size(), mdx::kNumericMaxKeys)) {
        Node leaf;
        leaf.page = page;
        page += mdx::kPagesPerBlock;
        putLittleEndian32(leaf.block.data() + mdx::kNodeKeyCount, static_cast<std::uint32_t>(size));
        for (std::size_t i = 0; i < size; ++i, ++next) {
            // A leaf item is the 4-byte little-endian record number followed by the key bytes.
            char* item = leaf.block.data() + mdx::kNodeEntries + i * mdx::kNumericItemLength;
            putLittleEndian32(item, entries[next].second);
            std::memcpy(item + 4, entries[next].first.data(), mdx::kNumericKeyLength);
            // Entries arrive sorted, so the last key copied is the leaf's highest.
            leaf.maxKey = entries[next].first;
        }
        // Positions rather than references are kept, because push_back can move the nodes.
        level.push_back(nodes.size());
        nodes.push_back(std::move(leaf));
    }
    // Only leaves have been pushed so far, so the front and back of nodes are the first and last
    // leaf.
    firstLeaf = nodes.front().page;
    lastLeaf = nodes.back().page;

    // An interior node with n keys has n + 1 children; each key is the highest key under its child.
    const std::size_t maxChildren = mdx::kNumericMaxKeys + 1u;
    // Each pass builds one level of parents over `level` until a single node, the root, remains; a
    // lone leaf is itself the root.
    while (level.size() > 1) {
        std::vector<std::size_t> parents;
        std::size_t child = 0;
        for (const std::size_t size : groupSizes(level.size(), maxChildren)) {
            Node parent;
            parent.page = page;
            page += mdx::kPagesPerBlock;
            // The stored count is children minus one, because the last child's pointer carries no
            // key.
            putLittleEndian32(parent.block.data() + mdx::kNodeKeyCount, static_cast<std::uint32_t>(size - 1));
            for (std::size_t i = 0; i < size; ++i, ++child) {
                const Node& c = nodes[level[child]];
                char* item = parent.block.data() + mdx::kNodeEntries + i * mdx::kNumericItemLength;
                putLittleEndian32(item, c.page);
                // The last child gets a page but no key; parent.maxKey still takes its key, so the
                // grandparent's separator covers this whole subtree.
                if (i + 1 < size) std::memcpy(item + 4, c.maxKey.data(), mdx::kNumericKeyLength);
                parent.maxKey = c.maxKey;
            }
            parents.push_back(nodes.size());
            nodes.push_back(std::move(parent));
        }
        level = std::move(parents);
    }
    return nodes;
}

// Fills the tag's header block for a numeric ('N') key on a single field, with the tree's root,
// first and last leaf, and the pages the tag uses.
void putTagHeader(char* h, const MdxTagContent& tag, std::uint32_t rootPage, std::uint32_t pagesUsed,
                  std::uint32_t firstLeaf, std::uint32_t lastLeaf)
{
    putLittleEndian32(h + mdx::kTagHeaderRootPage, rootPage);
    putLittleEndian32(h + mdx::kTagHeaderPagesUsed, pagesUsed);
    h[mdx::kTagHeaderKeyFormat] = static_cast<char>(mdx::kKeyFormatField);
    h[mdx::kTagHeaderKeyType] = 'N';
    putLittleEndian16(h + mdx::kTagHeaderKeyLength, mdx::kNumericKeyLength);
    putLittleEndian16(h + mdx::kTagHeaderMaxKeys, mdx::kNumericMaxKeys);
    putLittleEndian16(h + mdx::kTagHeaderItemLength, mdx::kNumericItemLength);
    h[mdx::kTagHeaderVersion] = 2;
    h[mdx::kTagHeaderUnique] = 0;
    // At most one byte less than the slot is copied, so the zero-filled block keeps a terminating
    // zero after the field name.
    std::memcpy(h + mdx::kTagHeaderExpression, tag.field.data(),
                std::min(tag.field.size(), mdx::kTagHeaderExpressionLength - 1));
    h[mdx::kTagHeaderKeysPresent] = 1;
    putLittleEndian32(h + mdx::kTagHeaderFirstLeaf, firstLeaf);
    putLittleEndian32(h + mdx::kTagHeaderLastLeaf, lastLeaf);
    h[mdx::kTagHeaderSingleField] = 1;
}

// The tags form a binary search tree by name through their left, right and parent threads.
void putTagThreads(std::vector<char>& file, const std::vector<MdxTagContent>& tags)
{
    // Thread bytes hold an entry index plus one, so zero means no link. Tag 0 is the root; each
    // later tag walks down from it, going left when its name is smaller and right otherwise (equal
    // names too), and takes the first empty slot, recording its parent in byte 18. Example, names
    // B, A, C: A goes into B's left slot as 2, with parent 1; C into B's right slot as 3.
    auto entry = [&](std::size_t i) { return file.data() + mdx::kTagTableOffset + i * mdx::kTagEntryLength; };
    for (std::size_t i = 1; i < tags.size(); ++i) {
        std::size_t at = 0;
        for (;;) {
            const bool left = tags[i].name < tags[at].name;
            char* thread = entry(at) + (left ? 16 : 17);
            if (*thread == 0) {
                *thread = static_cast<char>(i + 1);
                entry(i)[18] = static_cast<char>(at + 1);
                break;
            }
            at = static_cast<std::size_t>(*thread) - 1;
        }
    }
}

}  // namespace

std::vector<char> buildMdx(std::vector<MdxTagContent> tags, const MdxWriteOptions& options)
{
    // Header pages, zero-filled, holding the file header and the tag table.
    std::vector<char> file(mdx::kHeaderPages * mdx::kPageSize, 0);
    // Counts pages laid out so far; it is the page of the next tag's header block.
    std::uint32_t page = mdx::kHeaderPages;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        MdxTagContent& tag = tags[t];
        // Orders by key, and equal keys by record number.
        std::stable_sort(tag.entries.begin(), tag.entries.end(), [](const auto& a, const auto& b) {
            const int c = compareBcd(a.first, b.first);
            return c != 0 ? c < 0 : a.second < b.second;
        });
        const std::uint32_t headerPage = page;
        std::uint32_t firstLeaf = 0, lastLeaf = 0;
        // The tree starts one block after the tag's header block.
        const std::vector<Node> nodes = buildTree(tag.entries, headerPage + mdx::kPagesPerBlock, firstLeaf, lastLeaf);
        // The header block plus every node; for example 3 leaves and a root make 5 blocks.
        const auto pagesUsed = static_cast<std::uint32_t>((nodes.size() + 1) * mdx::kPagesPerBlock);
        page += pagesUsed;

        std::vector<char> tagHeader(mdx::kBlockSize, 0);
        // buildTree appends the root last.
        putTagHeader(tagHeader.data(), tag, nodes.back().page, pagesUsed, firstLeaf, lastLeaf);
        // Blocks are appended in the order their page numbers were given: the header, then the
        // nodes leaves first.
        file.insert(file.end(), tagHeader.begin(), tagHeader.end());
        for (const Node& n : nodes) file.insert(file.end(), n.block.begin(), n.block.end());

        // Taken only after the inserts, since growing `file` can move its bytes.
        char* entry = file.data() + mdx::kTagTableOffset + t * mdx::kTagEntryLength;
        putLittleEndian32(entry + mdx::kTagOffsetHeaderPage, headerPage);
        std::memcpy(entry + mdx::kTagOffsetName, tag.name.data(), std::min(tag.name.size(), mdx::kTagNameLength - 1));
        entry[mdx::kTagOffsetFormat] = static_cast<char>(mdx::kKeyFormatField);
        entry[mdx::kTagOffsetConstantTwo] = 2;
        entry[mdx::kTagOffsetKeyType] = 'N';
    }
    // Runs once every tag entry has its name.
    putTagThreads(file, tags);

    char* h = file.data();
    h[mdx::kOffsetVersion] = static_cast<char>(mdx::kVersionDbase4);
    putDate(h + mdx::kOffsetCreated, options.created);
    std::memcpy(h + mdx::kOffsetTableName, options.tableName.data(),
                std::min(options.tableName.size(), mdx::kTableNameLength - 1));
    putLittleEndian16(h + mdx::kOffsetPagesPerBlock, mdx::kPagesPerBlock);
    putLittleEndian16(h + mdx::kOffsetBlockSize, static_cast<std::uint16_t>(mdx::kBlockSize));
    h[mdx::kOffsetProduction] = 1;
    h[mdx::kOffsetTagSlots] = static_cast<char>(mdx::kTagSlots);
    h[mdx::kOffsetTagEntryLength] = static_cast<char>(mdx::kTagEntryLength);
    putLittleEndian16(h + mdx::kOffsetTagsInUse, static_cast<std::uint16_t>(tags.size()));
    h[mdx::kOffsetLanguageDriver] = static_cast<char>(options.driverId);
    // `page` has now passed every tag's blocks, so it is the total page count.
    putLittleEndian32(h + mdx::kOffsetPagesInFile, page);
    putDate(h + mdx::kOffsetUpdated, options.updated);
    h[mdx::kOffsetConstantOne] = 1;
    return file;
}

}  // namespace tables
