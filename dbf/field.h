// Field and index definitions of a dBase table, as a table is created from them.
#pragma once

#include <string>
#include <vector>

namespace tables {

// The types the working tables use. On a level 4 table: C(n), N(11,0), N(20,4), L.
// On a level 7 table: C(n), I, O, L. Numeric is N(width, decimals) at either level (level tables, tests).
enum class FieldType { Character, Integer, Float, Logical, Numeric };

struct FieldDef {
    std::string name;
    FieldType type;
    int width = 0;     // characters, for Character and Numeric only
    int decimals = 0;  // for Numeric only
};

// An ascending index on one field, duplicates allowed, kept in the table's production index (T.MDX).
struct IndexDef {
    std::string name;
    std::string field;
};

struct TableSchema {
    std::string name;  // table name without extension, upper case: "ASIGNOMT"
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

}  // namespace tables
