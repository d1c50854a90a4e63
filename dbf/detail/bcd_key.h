// The 12-byte packed decimal keys of numeric tags in a dBase IV .MDX, and their order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tables {

using BcdKey = std::array<unsigned char, 12>;

// The key of a decimal number text ("-12.50", "7", "1e+20"); blank text keys as zero; nullopt when
// the text is no number. At most 20 significant digits are kept.
std::optional<BcdKey> bcdFromNumberText(std::string_view text);

// Numeric order of two keys: negative, zero or positive like a three-way comparison.
int compareBcd(const BcdKey& a, const BcdKey& b);

}  // namespace tables
