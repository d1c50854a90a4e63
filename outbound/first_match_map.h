// A lookup that answers as a walk from the first row would: the first row with a key wins. Keys and
// values are texts held in one block with a table of row numbers (a large school's ASIGT as strings
// in hash nodes took over 100 bytes a row).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outbound {

template <std::size_t N>
class FirstMatchMap {
public:
    using Values = std::array<std::string_view, N>;

    // Records the row's values unless an earlier row had the same key.
    void offer(std::string_view key, const Values& values)
    {
        if ((rows_.size() + 1) * 2 > slots_.size())
            grow();
        const std::size_t slot = slotFor(key);
        if (slots_[slot] != 0)
            return;
        Row row{texts_.size(), {}};
        row.sizes[0] = static_cast<std::uint32_t>(key.size());
        texts_ += key;
        for (std::size_t i = 0; i < N; ++i) {
            row.sizes[i + 1] = static_cast<std::uint32_t>(values[i].size());
            texts_ += values[i];
        }
        rows_.push_back(row);
        slots_[slot] = static_cast<std::uint32_t>(rows_.size());
    }

    // The values of the first row with exactly this key (same characters, same case); nullopt when
    // none. They stay valid until the next offer.
    std::optional<Values> find(std::string_view key) const
    {
        if (slots_.empty())
            return std::nullopt;
        const std::uint32_t row = slots_[slotFor(key)];
        if (row == 0)
            return std::nullopt;
        const Row& r = rows_[row - 1];
        Values values;
        std::size_t at = r.begin + r.sizes[0];
        for (std::size_t i = 0; i < N; ++i) {
            values[i] = std::string_view(texts_).substr(at, r.sizes[i + 1]);
            at += r.sizes[i + 1];
        }
        return values;
    }

    std::size_t size() const { return rows_.size(); }

private:
    struct Row {
        std::size_t begin;                  // the key's first byte in texts_, its values right after
        std::array<std::uint32_t, N + 1> sizes;  // the key's and each value's length
    };

    std::string_view keyOf(std::uint32_t row) const
    {
        const Row& r = rows_[row - 1];
        return std::string_view(texts_).substr(r.begin, r.sizes[0]);
    }

    // The slot that holds `key`, or the empty one where it would go (open addressing, linear probing).
    std::size_t slotFor(std::string_view key) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(key) & mask;; slot = (slot + 1) & mask)
            if (slots_[slot] == 0 || keyOf(slots_[slot]) == key)
                return slot;
    }

    void grow()
    {
        std::vector<std::uint32_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
        for (const std::uint32_t row : old)
            if (row != 0)
                slots_[slotFor(keyOf(row))] = row;
    }

    std::string texts_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> slots_;  // 1 + the row's number, 0 when empty; a power of two long
};

// One key for two texts, unambiguous whatever bytes they hold.
inline std::string pairKey(std::string_view first, std::string_view second)
{
    std::string key = std::to_string(first.size());
    key += ':';
    key += first;
    key += second;
    return key;
}

}  // namespace outbound
