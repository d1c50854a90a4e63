// The records of an exchange document in a compact form: the text of every dato in one arena of
// bytes, one offset per dato, one entry per record and per group that has records. Internal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange::detail {

class RecordStore {
public:
    // A group element directly under a data block; its records are [firstRecord, endRecord).
    struct Group {
        std::uint32_t seqBegin = 0;       // the seq attribute's text in the store's seq arena
        std::uint32_t seqSize = kNoSeq;   // kNoSeq when the element has no seq attribute
        std::uint32_t firstRecord = 0;
        std::uint32_t endRecord = 0;
    };
    static constexpr std::uint32_t kNoSeq = UINT32_MAX;

    // Building, in document order. A group that ends without records is not kept: it adds nothing to
    // any record list, and a document of millions of them would otherwise cost memory for nothing.
    void beginGroup(std::optional<std::string_view> seq);
    void endGroup();
    void beginRecord();
    void appendToDato(std::string_view utf8) { arena_.append(utf8); }
    void endDato() { datoEnds_.push_back(static_cast<std::uint32_t>(arena_.size())); }
    // True when the texts outgrew the offsets (4 GiB); the document is then refused.
    bool overflowed() const { return arena_.size() > UINT32_MAX || seqs_.size() >= UINT32_MAX; }
    void shrinkToFit();

    const std::vector<Group>& groups() const { return groups_; }
    // The group's seq attribute; nullopt when it has none.
    std::optional<std::string_view> seqOf(const Group& group) const
    {
        if (group.seqSize == kNoSeq)
            return std::nullopt;
        return std::string_view(seqs_).substr(group.seqBegin, group.seqSize);
    }
    std::uint32_t firstDatoOf(std::uint32_t record) const { return recordStarts_[record]; }
    std::uint32_t datoCountOf(std::uint32_t record) const
    {
        const std::uint32_t end = record + 1 < recordStarts_.size() ? recordStarts_[record + 1]
                                                                     : static_cast<std::uint32_t>(datoEnds_.size());
        return end - recordStarts_[record];
    }
    // The text of dato number `dato` (counted over the whole document), UTF-8.
    std::string_view value(std::uint32_t dato) const
    {
        const std::uint32_t begin = dato == 0 ? 0 : datoEnds_[dato - 1];
        return std::string_view(arena_).substr(begin, datoEnds_[dato] - begin);
    }

private:
    std::string arena_;
    std::vector<std::uint32_t> datoEnds_;         // where each dato's text ends in the arena
    std::vector<std::uint32_t> recordStarts_;    // the first dato of each record
    std::string seqs_;                            // the seq texts of the groups kept
    std::vector<Group> groups_;
};

}  // namespace exchange::detail
