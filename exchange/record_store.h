// The records of an exchange document in a compact form: the text of every dato in one arena of
// bytes, one offset per dato, one entry per record and per group. Internal.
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
        std::optional<std::string> seq;  // none when the element has no seq attribute
        std::uint32_t firstRecord = 0;
        std::uint32_t endRecord = 0;
    };

    // Building, in document order.
    void beginGroup(std::optional<std::string> seq);
    void endGroup();
    void beginRecord();
    void appendToDato(std::string_view utf8) { arena_.append(utf8); }
    void endDato() { datoEnds_.push_back(static_cast<std::uint32_t>(arena_.size())); }
    // True when the texts outgrew the offsets (4 GiB); the document is then refused.
    bool overflowed() const { return arena_.size() > UINT32_MAX; }
    void shrinkToFit();

    const std::vector<Group>& groups() const { return groups_; }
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
    std::vector<Group> groups_;
};

}  // namespace exchange::detail
