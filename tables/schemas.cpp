// The schemas of the nine tables the inbound run writes: fields in order, types, widths, the ORDEN index.
#include "tables/working_tables.h"

#include <stdexcept>

namespace tables::schema {
namespace {

// Only Character fields take a width here; the integer, floating and logical helpers leave the
// width at FieldDef's default.
FieldDef c(const char* name, int width) { return {name, FieldType::Character, width}; }
FieldDef integer(const char* name) { return {name, FieldType::Integer}; }
FieldDef floating(const char* name) { return {name, FieldType::Float}; }
FieldDef logical(const char* name) { return {name, FieldType::Logical}; }

// The nine fields DIASHORAST and DIASHORAST2 share, in the same order; DIASHORAST2 only adds ORDEN
// after them.
std::vector<FieldDef> periodFields()
{
    return {c("DIHO", 10),     c("CODDIHO", 10), c("DIA", 20),       c("TEXTODIA", 20), c("HORA", 8),
            c("TEXTOHOR", 15), c("HORADESDE", 8), c("HORAHASTA", 8), c("MINUTOS", 8)};
}

}  // namespace

const TableSchema& asignomt()
{
    // Each schema is a function-local static, built on the first call and then returned as the
    // same object, so the references handed out stay valid for the whole program.
    static const TableSchema s{"ASIGNOMT",
                               {c("COD", 4), c("CODLARGO", 8), c("NOMBRE", 40), c("MATERIA", 8), c("CODTAREA", 12),
                                logical("ESTAREA")},
                               {}};
    return s;
}

const TableSchema& proft()
{
    // The empty last list means no index; DIASHORAST2 is the only table here that names one.
    static const TableSchema s{"PROFT",
                               {c("ABREV", 4), c("NOMBRE", 40), c("DEPART", 40), integer("DNI"), c("X_EMPLEADO", 10),
                                c("F_TOMAPOS", 10)},
                               {}};
    return s;
}

const TableSchema& aulat()
{
    static const TableSchema s{"AULAT",
                               {c("ABREV", 4), c("NOMBRE", 40), c("EDIFICIO", 1), integer("MAXALUM"), c("DEPCENTRO", 10)},
                               {}};
    return s;
}

const TableSchema& cursost()
{
    static const TableSchema s{"CURSOST",
                               {c("ABREV", 3), c("TURNO", 1), c("NIVEL", 5), c("CURSO", 3), c("CLAVE", 10), c("ESTUD", 40)},
                               {}};
    return s;
}

const TableSchema& grupost()
{
    static const TableSchema s{"GRUPOST",
                               {c("ABREV", 4), c("TURNO", 1), c("NIVEL", 5), c("CURSO", 3), c("GRUPO", 2), c("CLAVE", 10),
                                c("CLAVECURSO", 10), c("DESCRIP", 40)},
                               {}};
    return s;
}

const TableSchema& asigt()
{
    static const TableSchema s{"ASIGT",
                               {c("CASIG", 4), c("CPROF", 4), c("CGRUP", 4), c("CAULA", 4), c("TURNO", 1), c("NIVEL", 5),
                                c("CURSO", 3), c("GRUPO", 2), floating("HORAS"), c("SESIONES", 20), c("CLAVE", 10),
                                c("CLAVECURSO", 10), c("CTAREA", 4)},
                               {}};
    return s;
}

const TableSchema& diashorast()
{
    static const TableSchema s{"DIASHORAST", periodFields(), {}};
    return s;
}

const TableSchema& diashorast2()
{
    // The lambda builds the schema as a mutable value so ORDEN can be appended before it becomes
    // const; ORDEN thus ends up as the tenth field, after the nine period fields.
    static const TableSchema s = [] {
        TableSchema t{"DIASHORAST2", periodFields(), {{"ORDEN", "ORDEN"}}};
        t.fields.push_back(integer("ORDEN"));
        return t;
    }();
    return s;
}

const TableSchema& periodos()
{
    static const TableSchema s{"PERIODOS", {c("CJORNADA", 10), c("JORNADA", 40), c("FECINI", 10), c("FECFIN", 10)}, {}};
    return s;
}

const std::vector<const TableSchema*>& all()
{
    // Pointers into the statics above, nine entries in this order; they never dangle because those
    // statics last until exit.
    static const std::vector<const TableSchema*> s{&asignomt(), &proft(),      &aulat(),       &cursost(), &grupost(),
                                                   &asigt(),    &diashorast(), &diashorast2(), &periodos()};
    return s;
}

// Linear search on the exact field name, returning the first match. For example, widthOf(asigt(),
// "CGRUP") gives 4, while a name the table lacks is treated as a programming error and throws.
std::size_t widthOf(const TableSchema& table, std::string_view field)
{
    for (const FieldDef& f : table.fields)
        if (f.name == field) return static_cast<std::size_t>(f.width);
    throw std::logic_error("the table " + table.name + " has no field " + std::string(field));
}

}  // namespace tables::schema
