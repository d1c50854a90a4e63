// Lower-case mapping of the letters that the Windows code pages 1250 to 1258 hold. Internal.
#pragma once

namespace text::detail {

// The simple Unicode lower-case letter of `c` for Latin, Greek and Cyrillic letters; other
// characters are returned unchanged.
char32_t lowerLetter(char32_t c);

}  // namespace text::detail
