// Field encoders and decoders, one pair per on-disk type.
#include "dbf/detail/field_codec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tables {
namespace {

// Folds the first n bytes most significant first, so the bytes 01 02 give 0x0102; n must be at
// most 8.
std::uint64_t readBigEndian(ConstFieldBytes in, std::size_t n)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

// Fills from out[n-1] leftwards with the low byte first; bits above n bytes are dropped.
void writeBigEndian(FieldBytes out, std::uint64_t v, std::size_t n)
{
    for (std::size_t i = n; i-- > 0;) {
        out[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

// Walks from the last byte down so that in[0] ends up least significant.
std::uint64_t readLittleEndian(ConstFieldBytes in, std::size_t n)
{
    std::uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

void writeLittleEndian(FieldBytes out, std::uint64_t v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

// encodeBlank zero-fills the binary encodings, so for Long7 and Double7 all-zero bytes mean null.
bool allZero(ConstFieldBytes in)
{
    return std::all_of(in.begin(), in.end(), [](char c) { return c == 0; });
}

bool isFill(char c) { return c == ' ' || c == '\0'; }

// Strips both spaces and NULs from both ends.
std::string_view trimmed(ConstFieldBytes in)
{
    std::size_t b = 0, e = in.size();
    while (b < e && isFill(in[b])) ++b;
    while (e > b && isFill(in[e - 1])) --e;
    return {in.data() + b, e - b};
}

// A number as stored; shapelib and GDAL fill a null number with asterisks.
std::string_view numberText(ConstFieldBytes in)
{
    const std::string_view t = trimmed(in);
    // An empty field or one made only of asterisks gives an empty view, which callers treat as
    // null.
    return t.find_first_not_of('*') == std::string_view::npos ? std::string_view() : t;
}

// from_chars does not accept a leading '+', so it is dropped first; text with trailing characters,
// empty text, infinities and NaN give nullopt.
std::optional<double> parseDouble(std::string_view text)
{
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Values the fixed-width binary types can take; the level 7 integer reserves its lowest value for null.
bool fitsLong7(std::int64_t v) { return v > std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max(); }
bool fitsInt32(std::int64_t v) { return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max(); }

// The ±9.2e18 bound keeps the cast inside the int64 range, whose limit is about 9.22e18.
std::optional<std::int64_t> roundToInteger(double v)
{
    const double r = std::nearbyint(v);  // half to even, as the table component rounded
    if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// Shortest text that reads back as the same double; an empty string if to_chars fails.
std::string formatDouble(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Undoes the Double7 encoding: a set top bit marks a stored non-negative, so it is cleared, while
// anything else was a negative with all bits flipped.
double decodeDouble7(ConstFieldBytes in)
{
    std::uint64_t bits = readBigEndian(in, 8);
    bits = (bits & 0x8000000000000000ULL) ? (bits & ~0x8000000000000000ULL) : ~bits;
    return std::bit_cast<double>(bits);
}

// Pads on the left with spaces; text wider than the field gives DoesNotFit and leaves out
// unchanged.
EncodeResult putRightAligned(FieldBytes out, std::string_view text)
{
    if (text.size() > out.size()) return EncodeResult::DoesNotFit;
    std::memset(out.data(), ' ', out.size() - text.size());
    std::memcpy(out.data() + out.size() - text.size(), text.data(), text.size());
    return EncodeResult::Ok;
}

// Always Ok: text wider than the field is silently cut on the right.
EncodeResult putLeftAligned(FieldBytes out, std::string_view text)
{
    const std::size_t n = std::min(text.size(), out.size());
    std::memcpy(out.data(), text.data(), n);
    std::memset(out.data() + n, ' ', out.size() - n);
    return EncodeResult::Ok;
}

}  // namespace

// Binary encodings blank to zero bytes, all others to spaces; decoders read these two patterns as
// null.
void encodeBlank(FieldBytes out, FieldEncoding encoding)
{
    switch (encoding) {
    case FieldEncoding::Long7:
    case FieldEncoding::Double7:
    case FieldEncoding::FoxInteger:
    case FieldEncoding::FoxDouble:
    case FieldEncoding::FoxCurrency:
        std::memset(out.data(), 0, out.size());
        return;
    default:
        std::memset(out.data(), ' ', out.size());
    }
}

EncodeResult encodeInteger(FieldBytes out, const FieldLayout& field, std::int64_t value)
{
    switch (field.encoding) {
    case FieldEncoding::Text:
        return putLeftAligned(out, std::to_string(value));
    case FieldEncoding::Number: {
        std::string text = std::to_string(value);
        // The decimal zeros are appended as text, so 42 with 2 decimals becomes "42.00",
        // right-aligned in the field width.
        if (field.decimals > 0) text.append(1, '.').append(static_cast<std::size_t>(field.decimals), '0');
        return putRightAligned(out, text);
    }
    case FieldEncoding::Long7:
        if (!fitsLong7(value)) return EncodeResult::DoesNotFit;
        // Flipping the sign bit makes the big-endian bytes sort in numeric order: -1 gives 7F FF
        // FF FF, 0 gives 80 00 00 00 and 1 gives 80 00 00 01.
        writeBigEndian(out, static_cast<std::uint32_t>(value) ^ 0x80000000U, 4);
        return EncodeResult::Ok;
    case FieldEncoding::FoxInteger:
        if (!fitsInt32(value)) return EncodeResult::DoesNotFit;
        writeLittleEndian(out, static_cast<std::uint32_t>(value), 4);
        return EncodeResult::Ok;
    case FieldEncoding::FoxCurrency:
        // The value is stored as value * 10000 in an int64; these bounds reject values whose
        // product would overflow.
        if (value > std::numeric_limits<std::int64_t>::max() / 10000 || value < std::numeric_limits<std::int64_t>::min() / 10000)
            return EncodeResult::DoesNotFit;
        writeLittleEndian(out, static_cast<std::uint64_t>(value * 10000), 8);
        return EncodeResult::Ok;
    case FieldEncoding::Double7:
    case FieldEncoding::FoxDouble:
        // These go through a double, so integers beyond 2^53 may be stored rounded.
        return encodeFloat(out, field, static_cast<double>(value));
    default:
        return EncodeResult::WrongType;
    }
}

EncodeResult encodeFloat(FieldBytes out, const FieldLayout& field, double value)
{
    if (!std::isfinite(value)) return EncodeResult::NotANumber;
    // -0.0 compares equal to 0, so assigning 0 turns it into +0.0 before any encoding sees the
    // sign bit.
    if (value == 0) value = 0;  // no negative zero on disk
    switch (field.encoding) {
    case FieldEncoding::Text: {
        char buf[40];
        // Fifteen significant digits, left-aligned and cut on the right if the field is narrower.
        const int n = std::snprintf(buf, sizeof buf, "%.15g", value);
        return putLeftAligned(out, std::string_view(buf, static_cast<std::size_t>(n)));
    }
    case FieldEncoding::Number: {
        // The digits printf's "%.*f" gives (both round the exact binary value), without its cost; a
        // whole number, the common case, is its integer's digits and the decimal zeros.
        char buf[400];
        char* end = buf;
        // Whole values under 1e15 convert to int64 exactly, and the decimals bound keeps the
        // integer digits, the point and up to 299 zeros inside the 400-byte buffer.
        if (std::abs(value) < 1e15 && value == std::trunc(value) && field.decimals >= 0 && field.decimals < 300) {
            end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value)).ptr;
            if (field.decimals > 0) {
                *end++ = '.';
                end = std::fill_n(end, field.decimals, '0');
            }
        } else {
            // Fixed notation with exactly decimals digits; if the result overruns the buffer,
            // to_chars reports an error and the value is reported as not fitting.
            const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, field.decimals);
            if (result.ec != std::errc()) return EncodeResult::DoesNotFit;
            end = result.ptr;
        }
        std::string_view text(buf, static_cast<std::size_t>(end - buf));
        // A result that is only '-', '0' and '.', such as -0.001 with 2 decimals giving "-0.00",
        // is written without its minus as "0.00".
        if (text.find_first_not_of("-0.") == std::string_view::npos && text.front() == '-') text.remove_prefix(1);
        return putRightAligned(out, text);
    }
    case FieldEncoding::Long7:
    case FieldEncoding::FoxInteger: {
        const auto rounded = roundToInteger(value);
        return rounded ? encodeInteger(out, field, *rounded) : EncodeResult::DoesNotFit;
    }
    case FieldEncoding::FoxCurrency: {
        // Scaling happens before rounding, so the fourth decimal is rounded half to even, and
        // products beyond ±9.2e18 give DoesNotFit.
        const auto scaled = roundToInteger(value * 10000);
        if (!scaled) return EncodeResult::DoesNotFit;
        writeLittleEndian(out, static_cast<std::uint64_t>(*scaled), 8);
        return EncodeResult::Ok;
    }
    case FieldEncoding::Double7: {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        // Non-negative values get the sign bit set and negative ones have every bit flipped, so
        // unsigned byte order matches numeric order; decodeDouble7 reverses this.
        bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
        writeBigEndian(out, bits, 8);
        return EncodeResult::Ok;
    }
    case FieldEncoding::FoxDouble:
        // Plain IEEE bits, little-endian, with no order-preserving transform.
        writeLittleEndian(out, std::bit_cast<std::uint64_t>(value), 8);
        return EncodeResult::Ok;
    default:
        return EncodeResult::WrongType;
    }
}

EncodeResult encodeLogical(FieldBytes out, const FieldLayout& field, bool value)
{
    if (field.encoding != FieldEncoding::Logical) return EncodeResult::WrongType;
    // Only the first byte is written.
    out[0] = value ? 'T' : 'F';
    return EncodeResult::Ok;
}

EncodeResult encodeText(FieldBytes out, const FieldLayout& field, std::string_view text)
{
    switch (field.encoding) {
    case FieldEncoding::Text:
    case FieldEncoding::Date:
        return putLeftAligned(out, text);
    case FieldEncoding::Logical: {
        const std::string_view t = trimmed(text);
        // Blank text clears the field and counts as success.
        if (t.empty()) return encodeBlank(out, field.encoding), EncodeResult::Ok;
        // One letter only: T, t, Y and y mean true, and F, f, N and n mean false; anything else is
        // NotANumber.
        if (t.size() == 1 && std::strchr("TtYyFfNn", t[0]))
            return encodeLogical(out, field, std::strchr("TtYy", t[0]) != nullptr);
        return EncodeResult::NotANumber;
    }
    case FieldEncoding::Opaque:
        return EncodeResult::WrongType;
    default: {
        const std::string_view t = trimmed(text);
        if (t.empty()) return encodeBlank(out, field.encoding), EncodeResult::Ok;
        // A whole number is tried first so large integers are written exactly rather than through
        // a double: "12" goes to encodeInteger, "1.5" to encodeFloat.
        if (const auto whole = parseWholeNumber(t)) return encodeInteger(out, field, *whole);
        if (const auto d = parseDouble(t)) return encodeFloat(out, field, *d);
        return EncodeResult::NotANumber;
    }
    }
}

std::string decodeText(ConstFieldBytes in, const FieldLayout& field)
{
    switch (field.encoding) {
    case FieldEncoding::Text: {
        // Only trailing fill is removed, so leading spaces in character data are kept.
        std::size_t e = in.size();
        while (e > 0 && isFill(in[e - 1])) --e;
        return std::string(in.data(), e);
    }
    case FieldEncoding::Logical:
        // The in[0] != 0 test is needed because strchr also matches the string's terminating NUL.
        if (std::strchr("TtYy", in[0]) && in[0] != 0) return "T";
        if (std::strchr("FfNn", in[0]) && in[0] != 0) return "F";
        return {};
    case FieldEncoding::Opaque:
        return {};
    case FieldEncoding::Date:
        return std::string(trimmed(in));
    default:
        return decodeNumberText(in, field);
    }
}

std::string decodeNumberText(ConstFieldBytes in, const FieldLayout& field)
{
    switch (field.encoding) {
    case FieldEncoding::Number:
        return std::string(numberText(in));
    case FieldEncoding::Long7:
        // All-zero bytes are the null marker, so they decode to empty text; otherwise the sign-bit
        // flip is undone.
        if (allZero(in)) return {};
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(readBigEndian(in, 4)) ^ 0x80000000U));
    case FieldEncoding::Double7:
        return allZero(in) ? std::string() : formatDouble(decodeDouble7(in));
    case FieldEncoding::FoxInteger:
        // There is no null marker here: zero bytes decode as "0".
        return std::to_string(static_cast<std::int32_t>(readLittleEndian(in, 4)));
    case FieldEncoding::FoxDouble:
        return formatDouble(std::bit_cast<double>(readLittleEndian(in, 8)));
    case FieldEncoding::FoxCurrency: {
        const auto raw = static_cast<std::int64_t>(readLittleEndian(in, 8));
        // The magnitude is negated in unsigned arithmetic so INT64_MIN does not overflow; raw
        // -12345 prints as "-1.2345".
        const std::uint64_t mag = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", static_cast<unsigned long long>(mag / 10000),
                      static_cast<unsigned long long>(mag % 10000));
        return buf;
    }
    default:
        return std::string(trimmed(in));
    }
}

// Accepts leading spaces, an optional sign and then digits only; trailing spaces, a bare sign or
// empty text give nullopt.
std::optional<std::int64_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Stops before magnitude * 10 + 9 could exceed the uint64 range.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    // A negative number may reach 2^63, one more than INT64_MAX, so INT64_MIN still parses.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> decodeInteger(ConstFieldBytes in, const FieldLayout& field)
{
    switch (field.encoding) {
    case FieldEncoding::Text: {
        const auto v = parseWholeNumber(decodeText(in, field));
        if (!v || !fitsInt32(*v)) return std::nullopt;
        return v;
    }
    case FieldEncoding::Number: {
        const std::string_view t = numberText(in);
        // A blank Number field reads as 0, not as a missing value.
        if (t.empty()) return 0;
        if (const auto whole = parseWholeNumber(t)) return whole;
        const auto d = parseDouble(t);
        return d ? roundToInteger(*d) : std::nullopt;
    }
    case FieldEncoding::Long7:
    case FieldEncoding::FoxInteger: {
        const std::string text = decodeNumberText(in, field);
        // The dereference relies on decodeNumberText producing std::to_string output whenever the
        // text is non-empty.
        return text.empty() ? 0 : *parseWholeNumber(text);
    }
    case FieldEncoding::Double7:
        return allZero(in) ? 0 : roundToInteger(decodeDouble7(in));
    case FieldEncoding::FoxDouble:
        return roundToInteger(std::bit_cast<double>(readLittleEndian(in, 8)));
    case FieldEncoding::FoxCurrency:
        // Divides by 10000 first, then rounds half to even to a whole number.
        return roundToInteger(static_cast<double>(static_cast<std::int64_t>(readLittleEndian(in, 8))) / 10000);
    default:
        return std::nullopt;
    }
}

namespace {

// Any fractional part gives Fraction, and infinities or values beyond ±9.2e18 give NotANumber.
WholeValue wholeOf(double v)
{
    using Kind = WholeValue::Kind;
    if (!std::isfinite(v)) return {Kind::NotANumber, 0};
    if (v != std::floor(v)) return {Kind::Fraction, 0};
    if (v < -9.2e18 || v > 9.2e18) return {Kind::NotANumber, 0};
    return {Kind::Whole, static_cast<std::int64_t>(v)};
}

}  // namespace

// Unlike decodeInteger, a blank or zero-byte null field is reported as Null rather than 0.
WholeValue decodeWholeValue(ConstFieldBytes in, const FieldLayout& field)
{
    using Kind = WholeValue::Kind;
    switch (field.encoding) {
    case FieldEncoding::Number: {
        const std::string_view t = numberText(in);
        if (t.empty()) return {Kind::Null, 0};
        if (const auto whole = parseWholeNumber(t)) return {Kind::Whole, *whole};
        const auto d = parseDouble(t);
        return d ? wholeOf(*d) : WholeValue{Kind::NotANumber, 0};
    }
    case FieldEncoding::Long7:
    case FieldEncoding::FoxInteger: {
        const std::string text = decodeNumberText(in, field);
        return text.empty() ? WholeValue{Kind::Null, 0} : WholeValue{Kind::Whole, *parseWholeNumber(text)};
    }
    case FieldEncoding::Double7:
        return allZero(in) ? WholeValue{Kind::Null, 0} : wholeOf(decodeDouble7(in));
    case FieldEncoding::FoxDouble:
        return wholeOf(std::bit_cast<double>(readLittleEndian(in, 8)));
    case FieldEncoding::FoxCurrency: {
        const auto raw = static_cast<std::int64_t>(readLittleEndian(in, 8));
        // Only a multiple of 10000 is a whole amount: raw 30000 is 3, while raw 30001 is a
        // fraction.
        if (raw % 10000 != 0) return {Kind::Fraction, 0};
        return {Kind::Whole, raw / 10000};
    }
    case FieldEncoding::Text: {
        const auto v = parseWholeNumber(decodeText(in, field));
        return v ? WholeValue{Kind::Whole, *v} : WholeValue{Kind::NotANumber, 0};
    }
    default:
        return {Kind::NotANumber, 0};
    }
}

// Compares without rounding, so a stored 2.5 never matches 2 or 3; blank fields match no value.
bool holdsInteger(ConstFieldBytes in, const FieldLayout& field, std::int64_t value)
{
    switch (field.encoding) {
    case FieldEncoding::Text:
        return parseWholeNumber(decodeText(in, field)) == value;
    case FieldEncoding::Logical:
    case FieldEncoding::Date:
    case FieldEncoding::Opaque:
        return false;
    case FieldEncoding::FoxCurrency:
        if (value > std::numeric_limits<std::int64_t>::max() / 10000 || value < std::numeric_limits<std::int64_t>::min() / 10000)
            return false;
        // Compares the scaled raw value, so value 3 matches raw 30000.
        return static_cast<std::int64_t>(readLittleEndian(in, 8)) == value * 10000;
    default: {
        const std::string text = decodeNumberText(in, field);
        if (text.empty()) return false;
        if (const auto whole = parseWholeNumber(text)) return *whole == value;
        const auto d = parseDouble(text);
        // Text that is not a plain integer is compared as a double, so a Number field holding
        // "3.00" matches 3.
        return d && *d == static_cast<double>(value);
    }
    }
}

}  // namespace tables
