// Field values on disk and back, per type: cuts, blanks, numbers as text and as binary, whole-number
// reading the way the table component read it, and the packed decimal keys of the index.
#include "dbf/detail/bcd_key.h"
#include "dbf/detail/field_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>

using namespace tables;

namespace {

// Sets only name, type, width, decimals and encoding; other members keep their defaults.
FieldLayout layout(char type, int width, int decimals, FieldEncoding encoding)
{
    FieldLayout f;
    f.name = "F";
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.encoding = encoding;
    return f;
}

// These mirror what DbfTable writes: Integer as N 11, Float as N 20,4 and level 7 binary I 4 and O
// 8, plus the Fox I, B and Y encodings.
const FieldLayout kC5 = layout('C', 5, 0, FieldEncoding::Text);
const FieldLayout kN11 = layout('N', 11, 0, FieldEncoding::Number);
const FieldLayout kN20 = layout('N', 20, 4, FieldEncoding::Number);
const FieldLayout kL = layout('L', 1, 0, FieldEncoding::Logical);
const FieldLayout kI7 = layout('I', 4, 0, FieldEncoding::Long7);
const FieldLayout kO7 = layout('O', 8, 0, FieldEncoding::Double7);
const FieldLayout kFoxI = layout('I', 4, 0, FieldEncoding::FoxInteger);
const FieldLayout kFoxB = layout('B', 8, 0, FieldEncoding::FoxDouble);
const FieldLayout kFoxY = layout('Y', 8, 0, FieldEncoding::FoxCurrency);

// Takes ints so that bytes above 127 can be written as numbers such as 0xFF.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// Each byte starts as 'X', so any byte the encoder leaves unwritten shows in the result; the bytes
// come back whatever the result was, and the refusal tests discard them.
std::string encoded(const FieldLayout& f, const std::function<EncodeResult(FieldBytes, const FieldLayout&)>& encode,
                    EncodeResult expected = EncodeResult::Ok)
{
    std::string out(static_cast<std::size_t>(f.width), 'X');
    EXPECT_EQ(encode({out.data(), out.size()}, f), expected);
    return out;
}

ConstFieldBytes view(const std::string& s) { return {s.data(), s.size()}; }

}  // namespace

TEST(FieldCodec, EncodesEachTypeAsStored)
{
    struct Case {
        const char* what;
        const FieldLayout& field;
        std::function<EncodeResult(FieldBytes, const FieldLayout&)> encode;
        std::string stored;
        std::string readBack;
    };
    // Text is blank-padded and cut at the width, keeping leading blanks; text into an N field is
    // parsed, " 0012 " giving 12, and -0.00001 rounds to 0.0000 with no sign; level 7 integers are
    // big-endian with the top bit flipped, so 0 is 80 00 00 00.
    const Case cases[] = {
        {"text padded", kC5, [](FieldBytes o, const FieldLayout& f) { return encodeText(o, f, "ab"); }, "ab   ", "ab"},
        {"text cut", kC5, [](FieldBytes o, const FieldLayout& f) { return encodeText(o, f, "abcdefgh"); }, "abcde", "abcde"},
        {"leading blanks kept", kC5, [](FieldBytes o, const FieldLayout& f) { return encodeText(o, f, " a"); }, " a   ", " a"},
        {"integer", kN11, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, -42); }, "        -42", "-42"},
        {"integer from text", kN11, [](FieldBytes o, const FieldLayout& f) { return encodeText(o, f, " 0012 "); }, "         12", "12"},
        {"float", kN20, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, 2.5); }, "              2.5000", "2.5000"},
        {"float rounded", kN20, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, 1.23456); }, "              1.2346", "1.2346"},
        {"no negative zero", kN20, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, -0.00001); }, "              0.0000", "0.0000"},
        {"whole into float", kN20, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 3); }, "              3.0000", "3.0000"},
        {"logical", kL, [](FieldBytes o, const FieldLayout& f) { return encodeLogical(o, f, false); }, "F", "F"},
        {"level 7 integer", kI7, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 1); }, bytes({0x80, 0, 0, 1}), "1"},
        {"level 7 negative", kI7, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, -1); }, bytes({0x7F, 0xFF, 0xFF, 0xFF}), "-1"},
        {"level 7 zero", kI7, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 0); }, bytes({0x80, 0, 0, 0}), "0"},
        {"level 7 double", kO7, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, 1.5); }, bytes({0xBF, 0xF8, 0, 0, 0, 0, 0, 0}), "1.5"},
        {"level 7 double negative", kO7, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, -1.5); },
         bytes({0x40, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "-1.5"},
        {"fox integer", kFoxI, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, -2); }, bytes({0xFE, 0xFF, 0xFF, 0xFF}), "-2"},
        {"fox double", kFoxB, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, 2.0); }, bytes({0, 0, 0, 0, 0, 0, 0, 0x40}), "2"},
        {"fox currency", kFoxY, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, 1.25); }, bytes({0xD4, 0x30, 0, 0, 0, 0, 0, 0}), "1.2500"},
    };
    // Level 7 doubles set the sign bit when positive and invert every bit when negative, -1.5 (BF
    // F8 00…) becoming 40 07 FF…; Fox values are little-endian, currency holding value × 10000, so
    // 1.25 is 12500 = 0x30D4, bytes D4 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stored = encoded(c.field, c.encode);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(decodeText(view(stored), c.field), c.readBack);
    }
}

// Numbers are written with the digits of C's "%.*f", ties and binary fractions included.
TEST(FieldCodec, NumbersHaveTheDigitsOfPrintf)
{
    // The list holds halfway ties, values such as 2.675 and 1.005 whose nearest doubles sit beside
    // the tie, values near 2^52 and 1e15 with few fraction bits left, and -0.0.
    const double values[] = {0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 2.675, 1.005, 123456.789, 1e-7, -1e-7, 99999.99995,
                             4503599627370495.5, 1e15 + 0.3, 7.0, -0.0, -5.0, 123456789012345.0, 1e15, -1e16};
    for (const int decimals : {0, 1, 2, 3, 4}) {
        const FieldLayout field = layout('N', 30, decimals, FieldEncoding::Number);
        for (const double value : values) {
            SCOPED_TRACE(std::to_string(value) + " with " + std::to_string(decimals) + " decimals");
            std::string out(30, ' ');
            ASSERT_EQ(encodeFloat({out.data(), out.size()}, field, value), EncodeResult::Ok);
            char expected[64];
            // Zero is passed as +0.0, so -0.0 is expected as "0".
            const int n = std::snprintf(expected, sizeof expected, "%.*f", decimals, value == 0 ? 0.0 : value);
            std::string text(expected, static_cast<std::size_t>(n));
            // A result of only '-', '0' and '.' that starts with '-' loses its sign: -1e-7 with
            // four decimals prints "-0.0000" and is expected as "0.0000".
            if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
            // The digits are expected right-aligned in the 30-byte field.
            EXPECT_EQ(out, std::string(30 - text.size(), ' ') + text);
        }
    }
}

TEST(FieldCodec, RefusesWhatDoesNotFitOrHasTheWrongType)
{
    using R = EncodeResult;
    // 123456789012 has 12 digits, one more than N 11 holds.
    encoded(kN11, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 123456789012); }, R::DoesNotFit);
    // Both 2^31 and -2^31 are refused by the level 7 I 4 encoding.
    encoded(kI7, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 1LL << 31); }, R::DoesNotFit);
    encoded(kI7, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, -(1LL << 31)); }, R::DoesNotFit);
    // WrongType is for a kind of value the field's type cannot store; NotANumber is for text that
    // does not parse and for infinity.
    encoded(kL, [](FieldBytes o, const FieldLayout& f) { return encodeInteger(o, f, 1); }, R::WrongType);
    encoded(kC5, [](FieldBytes o, const FieldLayout& f) { return encodeLogical(o, f, true); }, R::WrongType);
    encoded(kN11, [](FieldBytes o, const FieldLayout& f) { return encodeText(o, f, "doce"); }, R::NotANumber);
    encoded(kN20, [](FieldBytes o, const FieldLayout& f) { return encodeFloat(o, f, std::numeric_limits<double>::infinity()); }, R::NotANumber);
}

TEST(FieldCodec, BlankFieldsReadAsNull)
{
    for (const FieldLayout* f : {&kC5, &kN11, &kN20, &kL, &kI7, &kO7}) {
        SCOPED_TRACE(f->type);
        std::string blank(static_cast<std::size_t>(f->width), 'X');
        // encodeBlank takes only the encoding; the width comes from the buffer's size.
        encodeBlank({blank.data(), blank.size()}, f->encoding);
        EXPECT_EQ(decodeText(view(blank), *f), "");
        // Text and logical fields are left out here; WholeNumbersAreReadLikeTheTableComponentDid
        // covers them.
        if (f != &kC5 && f != &kL) {
            EXPECT_EQ(decodeInteger(view(blank), *f), 0) << "a null number reads as 0";
        }
        // holdsInteger with 0 is false on a blank field, so locating 0 never matches an empty one.
        EXPECT_FALSE(holdsInteger(view(blank), *f, 0)) << "but equals no number";
    }
    EXPECT_EQ(decodeText(view("?"), kL), "") << "dBase IV's unset logical";
    EXPECT_EQ(decodeText(view("y"), kL), "T");
    EXPECT_EQ(decodeText(view("***********"), kN11), "") << "shapelib's null number";
}

TEST(FieldCodec, WholeNumbersAreReadLikeTheTableComponentDid)
{
    struct Case {
        const FieldLayout& field;
        std::string stored;
        std::optional<std::int64_t> value;
    };
    // Text is trimmed and leading zeros are accepted, but an inner blank, letters, a decimal
    // point, an all-blank field or a value past 32 bits give nullopt; N with decimals rounds half
    // to even, 2.5 → 2, 3.5 → 4, -2.5 → -2; a logical gives no number, and a level 7 double 1.5
    // also rounds to 2.
    const Case cases[] = {
        {kC5, "12   ", 12},
        {kC5, " -7  ", -7},
        {kC5, "0012 ", 12},
        {kC5, "1 2  ", std::nullopt},
        {kC5, "abc  ", std::nullopt},
        {kC5, "     ", std::nullopt},
        {kC5, "1.0  ", std::nullopt},
        {layout('C', 11, 0, FieldEncoding::Text), "2147483648 ", std::nullopt},  // beyond 32 bits
        {kN11, "         42", 42},
        {kN20, "              2.5000", 2},  // half to even
        {kN20, "              3.5000", 4},
        {kN20, "             -2.5000", -2},
        {kN11, "        abc", std::nullopt},
        {kL, "T", std::nullopt},
        {kI7, bytes({0x80, 0, 0x0B, 0xC4}), 3012},
        {kO7, bytes({0xBF, 0xF8, 0, 0, 0, 0, 0, 0}), 2},  // 1.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(decodeInteger(view(c.stored), c.field), c.value);
    }
}

TEST(FieldCodec, LocateEqualityIsNumeric)
{
    // holdsInteger compares exactly: "12a" is not 12, and 12.5 is not 12 even though decodeInteger
    // rounds it to 12.
    EXPECT_TRUE(holdsInteger(view("0012 "), kC5, 12));
    EXPECT_FALSE(holdsInteger(view("12a  "), kC5, 12));
    EXPECT_TRUE(holdsInteger(view("             12.0000"), kN20, 12));
    EXPECT_FALSE(holdsInteger(view("             12.5000"), kN20, 12)) << "no rounding when comparing";
    EXPECT_TRUE(holdsInteger(view(bytes({0x80, 0, 0x0B, 0xC4})), kI7, 3012));
}

TEST(BcdKey, LayoutOfNumericKeys)
{
    struct Case {
        const char* number;
        std::string key;
    };
    // Zero in any spelling, empty text and -0.0000 included, has a single key; leading blanks are
    // skipped and exponent notation is accepted.
    const Case cases[] = {
        {"0", bytes({0x34, 0x01})},
        {"", bytes({0x34, 0x01})},
        {"-0.0000", bytes({0x34, 0x01})},
        {"3", bytes({0x35, 0x05, 0x30})},
        {"10", bytes({0x36, 0x05, 0x10})},
        {"123", bytes({0x37, 0x0D, 0x12, 0x30})},
        {"-5", bytes({0x35, 0x85, 0x50})},
        {"20.50", bytes({0x36, 0x0D, 0x20, 0x50})},
        {"0.05", bytes({0x33, 0x05, 0x50})},
        {"  2147483647", bytes({0x3E, 0x29, 0x21, 0x47, 0x48, 0x36, 0x47})},
        {"1.5e+20", bytes({0x49, 0x09, 0x15})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const auto key = bcdFromNumberText(c.number);
        ASSERT_TRUE(key);
        // Every key is 12 bytes, padded with zeros after the bytes listed.
        std::string expected = c.key + std::string(12 - c.key.size(), '\0');
        EXPECT_EQ(std::string(key->begin(), key->end()), expected);
    }
    // Text that is not a number gives no key.
    EXPECT_FALSE(bcdFromNumberText("abc"));
    EXPECT_FALSE(bcdFromNumberText("1-2"));
}

TEST(BcdKey, OrderIsNumericOrder)
{
    // Negatives, fractions and numbers with differing digit counts, in ascending order.
    const std::vector<std::string> ascending = {"-1000", "-20.5", "-3", "-0.5", "0", "0.001", "0.5", "1", "2.25", "9", "10", "11", "100", "2147483647"};
    for (std::size_t i = 0; i < ascending.size(); ++i)
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            // For each ordered pair the sign of compareBcd must match the list order and be 0 only
            // for the same entry, which is what makes the leaf order in the .MDX numeric.
            const int c = compareBcd(*bcdFromNumberText(ascending[i]), *bcdFromNumberText(ascending[j]));
            EXPECT_EQ(c < 0, i < j) << ascending[i] << " vs " << ascending[j];
            EXPECT_EQ(c == 0, i == j) << ascending[i] << " vs " << ascending[j];
        }
}
