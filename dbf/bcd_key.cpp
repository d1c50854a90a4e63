// Packed decimal keys: byte 0 is 0x34 plus the decimal exponent, byte 1 holds the sign (bit 7) and
// the count of significant digits (times 4, plus 1), bytes 2 to 11 the digits, two to a byte.
#include "dbf/detail/bcd_key.h"

#include <string>

namespace tables {
namespace {

// Byte 0 minus this bias is the decimal exponent, so a zero key keeps byte 0 at the bias itself.
constexpr int kExponentBias = 0x34;
constexpr std::size_t kMaxDigits = 20;

// The parts of one key that compareBcd needs; `zero` also covers a key that claims digits but
// whose digit bytes are all zero.
struct Decoded {
    bool negative;
    bool zero;
    int exponent;
    const unsigned char* digits;  // 10 bytes
};

Decoded decode(const BcdKey& k)
{
    // Bits 2 to 6 of byte 1 hold the digit count; a count of 0, or ten zero digit bytes, both
    // count as zero.
    const int count = (k[1] & 0x7F) >> 2;
    bool zero = count == 0;
    if (!zero) {
        zero = true;
        for (std::size_t i = 2; i < k.size(); ++i) zero = zero && k[i] == 0;
    }
    return {(k[1] & 0x80) != 0, zero, k[0] - kExponentBias, k.data() + 2};
}

}  // namespace

std::optional<BcdKey> bcdFromNumberText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Start as the zero key (bias exponent, byte 1 = 1, no digits), which blank text and any zero
    // value return.
    BcdKey key{};
    key[0] = kExponentBias;
    key[1] = 1;
    if (text.empty()) return key;

    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::string digits;     // significant digits, leading zeros dropped
    int pointPosition = 0;  // digits before the decimal point, counted from the first significant one
    bool seenPoint = false, seenDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (digits.empty() && c == '0') {
                // A zero after the point but before the first significant digit lowers the
                // exponent: "0.05" leaves pointPosition at -1 and digits "5", that is 0.5 × 10^-1.
                if (seenPoint) --pointPosition;
                continue;
            }
            digits += c;
            if (!seenPoint) ++pointPosition;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Text with no digit at all, such as ".", "-" or "+.", is not a number.
    if (!seenDigit) return std::nullopt;
    // Whatever follows the mantissa must be an exponent with at least one digit, so "1e", "1x" and
    // "1e5x" all fail.
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        int exponent = 0;
        for (; i < text.size(); ++i) {
            // Stopping above 1000 keeps the accumulated exponent from overflowing int; an exponent
            // that large would fail the range check below anyway.
            if (text[i] < '0' || text[i] > '9' || exponent > 1000) return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }
        pointPosition += negativeExponent ? -exponent : exponent;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return key;  // zero, whatever its sign
    // Digits beyond the twentieth are cut off, not rounded.
    if (digits.size() > kMaxDigits) digits.resize(kMaxDigits);
    // Byte 0 must stay within 0 to 0x7F, so pointPosition may run only from -52 to 75.
    if (pointPosition > 0x7F - kExponentBias || pointPosition < -kExponentBias) return std::nullopt;

    key[0] = static_cast<unsigned char>(kExponentBias + pointPosition);
    // "-123.4" gives digits "1234" and pointPosition 3, so byte 0 is 0x37, byte 1 is 0x80 | 0x10 |
    // 1 = 0x91, and the digits pack as 0x12, 0x34.
    key[1] = static_cast<unsigned char>((digits.size() << 2) | 1 | (negative ? 0x80 : 0));
    for (std::size_t d = 0; d < digits.size(); ++d) {
        const auto nibble = static_cast<unsigned char>(digits[d] - '0');
        key[2 + d / 2] |= (d % 2 == 0) ? static_cast<unsigned char>(nibble << 4) : nibble;
    }
    return key;
}

int compareBcd(const BcdKey& a, const BcdKey& b)
{
    const Decoded x = decode(a), y = decode(b);
    const int signX = x.zero ? 0 : (x.negative ? -1 : 1);
    const int signY = y.zero ? 0 : (y.negative ? -1 : 1);
    // Signs decide first, with zero between negative and positive; two zeros are equal whatever
    // their exponent bytes.
    if (signX != signY) return signX < signY ? -1 : 1;
    if (signX == 0) return 0;
    int magnitude = 0;
    // In keys built by bcdFromNumberText the first digit is nonzero, so a larger exponent means a
    // larger magnitude; with equal exponents the digit bytes compare left to right, which works
    // because digits are left-aligned and unused bytes are zero.
    if (x.exponent != y.exponent) {
        magnitude = x.exponent < y.exponent ? -1 : 1;
    } else {
        for (std::size_t i = 0; i < 10 && magnitude == 0; ++i)
            if (x.digits[i] != y.digits[i]) magnitude = x.digits[i] < y.digits[i] ? -1 : 1;
    }
    // For negative values the larger magnitude is the smaller number.
    return signX < 0 ? -magnitude : magnitude;
}

}  // namespace tables
