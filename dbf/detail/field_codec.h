// One encoder and one decoder per on-disk field type: how a value sits in the bytes of a record.
// Pure functions over a field's bytes; the table turns their outcomes into messages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tables {

// How the bytes of a field are laid out, decided once from the type letter and the table's level.
enum class FieldEncoding {
    Text,         // C: left-aligned, blank-padded
    Number,       // N, F: ASCII number, right-aligned; all blanks is null
    Logical,      // L: T/F (also t y Y / f n N), blank or '?' is null
    Date,         // D: YYYYMMDD
    Long7,        // level 7 I and +: big-endian, sign bit flipped, all zero is null
    Double7,      // level 7 O: big-endian, ordered bytes, all zero is null
    FoxInteger,   // Visual FoxPro I: little-endian int32
    FoxDouble,    // Visual FoxPro B: little-endian IEEE double
    FoxCurrency,  // Visual FoxPro Y: little-endian int64, 4 implied decimals
    Opaque,       // memo references, timestamps, null flags: read as blank text
};

// A field as it lies in the record; offset counts from the deletion flag.
struct FieldLayout {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    std::size_t offset = 0;
    FieldEncoding encoding = FieldEncoding::Text;
    bool indexTag = false;  // the descriptor's production-index flag
};

enum class EncodeResult { Ok, DoesNotFit, WrongType, NotANumber };

using FieldBytes = std::span<char>;
using ConstFieldBytes = std::span<const char>;

// The bytes of an unset field: blanks for the text types, zeros for the binary ones (null).
void encodeBlank(FieldBytes out, FieldEncoding encoding);

// Text as the field's width allows (cut); numbers parse the text; blank text leaves the field blank.
EncodeResult encodeText(FieldBytes out, const FieldLayout& field, std::string_view text);
EncodeResult encodeInteger(FieldBytes out, const FieldLayout& field, std::int64_t value);
EncodeResult encodeFloat(FieldBytes out, const FieldLayout& field, double value);
EncodeResult encodeLogical(FieldBytes out, const FieldLayout& field, bool value);

// The field as text: C without trailing blanks, numbers as stored without blanks (binary numbers
// written in decimal), logical "T", "F" or "" for null, and "" for every null value.
std::string decodeText(ConstFieldBytes in, const FieldLayout& field);

// The field as a whole number the way the table component read it: text must hold a 32-bit decimal
// integer; a null number reads 0; a number with decimals is rounded half to even. nullopt: no number.
std::optional<std::int64_t> decodeInteger(ConstFieldBytes in, const FieldLayout& field);

// A numeric field read by value, whatever its dBase type (N, F, level 7 I and O, FoxPro I, B and Y):
// "4", "4.00", 4.0 as a double and 4.0000 as currency are all the whole number 4.
struct WholeValue {
    enum class Kind { Whole, Null, Fraction, NotANumber } kind = Kind::Null;
    std::int64_t value = 0;
};
WholeValue decodeWholeValue(ConstFieldBytes in, const FieldLayout& field);

// True when the field holds exactly `value` (a number with decimals never equals a whole number).
bool holdsInteger(ConstFieldBytes in, const FieldLayout& field, std::int64_t value);

// A decimal whole number, optionally signed, with leading blanks; nullopt for anything else.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// The field's value as a decimal number text ("" for null), for index keys.
std::string decodeNumberText(ConstFieldBytes in, const FieldLayout& field);

}  // namespace tables
