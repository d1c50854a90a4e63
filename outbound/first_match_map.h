// A lookup that answers as a walk from the first row would: the first row with a key wins.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace outbound {

template <class Value>
class FirstMatchMap {
public:
    // Records the row's value unless an earlier row had the same key.
    void offer(std::string key, Value value) { map_.try_emplace(std::move(key), std::move(value)); }
    // The value of the first row with exactly this key (same characters, same case); null when none.
    const Value* find(std::string_view key) const
    {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return map_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> map_;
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
